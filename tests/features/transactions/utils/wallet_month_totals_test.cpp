/*
 * Checks how transaction rows become signs, per-currency totals for a month or a day, and calendar
 * cells. Small builders make the rows, and each totals test hands one list to a WalletMonthTotals
 * built for one wallet id or, with nullopt, for no particular wallet. The same row can therefore
 * be expense, income or neutral depending on that filter. The calendar test needs no rows, only a
 * date.
 */
#include "features/transactions/utils/wallet_month_totals.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {
const QString kMinus = QString(QChar(0x2212));

Wallet wallet(qint64 id, const QString& devise = QStringLiteral("MGA"))
{
    Wallet w;
    w.id = id;
    w.devise = devise;
    return w;
}

// An empty categoryType leaves categorie unset, which is how a test gets an uncategorised row. The
// date is the same for every row, so they all fall on one day and in one month.
Transaction row(qint64 id, double montant, const QString& categoryType = {}, qint64 walletId = 1)
{
    Transaction t;
    t.id = id;
    t.montant = montant;
    t.walletId = walletId;
    t.wallet = wallet(walletId);
    t.dateTransaction = QDateTime(QDate(2026, 3, 14), QTime(9, 0));
    if (!categoryType.isEmpty()) {
        TransactionCategory c;
        c.type = categoryType;
        t.categorie = c;
    }
    return t;
}

// Money goes from wallet 1 to wallet 2, so a filter of 1 sees the sending side and a filter of 2
// the receiving side.
Transaction internal(qint64 id, double montant, double fee)
{
    Transaction t = row(id, montant, {}, 1);
    TransactionType type;
    type.isTransfer = true;
    t.type = type;
    t.isFeeInternal = true;
    t.walletReceiverId = 2;
    t.fee = fee;
    return t;
}

CurrencyTotals mga(double value)
{
    return {{QStringLiteral("MGA"), value}};
}
} // namespace

TEST(WalletMonthTotals, InternalTransfersCountTheirFeeOrTheirWholeAmountByFilter)
{
    const QList<Transaction> rows{internal(1, 10000, 200)};
    const WalletMonthTotals all(std::nullopt);
    EXPECT_EQ(all.sign(rows[0]), QString());
    EXPECT_TRUE(all.monthlyRevenues(rows).isEmpty());
    // With no filter the 10000 only changes wallets, so just the fee of 200 is spent. The amount
    // moved is reported apart, by dayInternalTransfers.
    EXPECT_EQ(all.monthlyExpenses(rows), mga(200));
    EXPECT_EQ(all.dayNet(rows), mga(-200));
    EXPECT_EQ(all.dayInternalTransfers(rows), mga(10000));

    const WalletMonthTotals source(1);
    EXPECT_EQ(source.sign(rows[0]), kMinus);
    // The sending wallet loses the amount and the fee: 10000 + 200 = 10200.
    EXPECT_EQ(source.monthlyExpenses(rows), mga(10200));
    EXPECT_EQ(source.dayExpenses(rows), mga(10200));

    // Seen from the receiving wallet the same row is money in.
    const WalletMonthTotals receiver(2);
    EXPECT_EQ(receiver.kindOf(rows[0]), WalletMonthTotals::RowKind::received);
    EXPECT_EQ(receiver.sign(rows[0]), QStringLiteral("+"));
    EXPECT_EQ(receiver.monthlyRevenues(rows), mga(10000));
    EXPECT_TRUE(receiver.monthlyExpenses(rows).isEmpty());
    // The fee stays with the sender, so 10000 arrives whole.
    EXPECT_EQ(receiver.dayNet(rows), mga(10000));
}

TEST(WalletMonthTotals, UncategorisedRowsAreMoneyOutInTheListButNotInTheCalendar)
{
    const QList<Transaction> rows{row(1, 700)};
    const WalletMonthTotals totals(std::nullopt);
    EXPECT_EQ(totals.sign(rows[0]), kMinus);
    EXPECT_EQ(totals.monthlyExpenses(rows), mga(700));
    EXPECT_EQ(totals.dayNet(rows), mga(-700));
    EXPECT_TRUE(totals.dayExpenses(rows).isEmpty());
}

TEST(WalletMonthTotals, CurrenciesKeepTheirFirstAppearanceAndCancellingDaysShowZero)
{
    Transaction eurIncome = row(1, 20, QStringLiteral("income"));
    eurIncome.wallet = wallet(1, QStringLiteral("EUR"));
    Transaction noWallet = row(2, 5000, QStringLiteral("expense"));
    // A row without a wallet is counted in MGA.
    noWallet.wallet.reset();
    const QList<Transaction> rows{eurIncome, noWallet, row(3, 5000, QStringLiteral("income"))};
    const WalletMonthTotals totals(std::nullopt);
    EXPECT_EQ(totals.monthlyRevenues(rows), (CurrencyTotals{{"EUR", 20}, {"MGA", 5000}}));
    EXPECT_EQ(totals.monthlyExpenses(rows), mga(5000));
    // EUR comes first because its row does. In MGA, 5000 in and 5000 out leave an entry of 0
    // rather than no entry.
    EXPECT_EQ(totals.dayNet(rows), (CurrencyTotals{{"EUR", 20}, {"MGA", 0}}));
}

TEST(WalletMonthTotals, CalendarCellsStartOnMonday)
{
    // March 2026 begins on a Sunday: six empty cells.
    const auto march = WalletMonthTotals::daysInMonth(QDate(2026, 3, 14));
    EXPECT_EQ(march.size(), 6 + 31);
    // Index 5 is the last blank and index 6 is the 1st, so day d sits at index d + 5 in this
    // month.
    EXPECT_FALSE(march[5].has_value());
    EXPECT_EQ(march[6], QDate(2026, 3, 1));
    const auto leap = WalletMonthTotals::daysInMonth(QDate(2028, 2, 1));
    EXPECT_EQ(leap.last(), QDate(2028, 2, 29));
    EXPECT_FALSE(leap.first().has_value()); // a Tuesday: one empty cell
    EXPECT_EQ(leap[1], QDate(2028, 2, 1));
}
