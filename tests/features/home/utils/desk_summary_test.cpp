#include "features/home/utils/desk_summary.h"
#include "support/qt_printers.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
const QTimeZone kParis("Europe/Paris");

QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), kParis);
}

Wallet wallet(qint64 id, const QString& devise, double balance, bool savings = false)
{
    Wallet w;
    w.id = id;
    w.userId = 1;
    w.name = QStringLiteral("W%1").arg(id);
    w.devise = devise;
    w.montant = balance;
    w.status = QStringLiteral("active");
    w.isEpargne = savings;
    return w;
}

enum class Kind { expense, income, internal, external };

Transaction row(qint64 id, const Wallet& from, double montant, const QDateTime& when,
                Kind kind = Kind::expense, const QString& category = QStringLiteral("Food"))
{
    Transaction t;
    t.id = id;
    t.montant = montant;
    t.dateTransaction = when;
    t.walletId = from.id;
    t.wallet = from;
    TransactionType type;
    type.isTransfer = kind == Kind::internal || kind == Kind::external;
    t.type = type;
    if (kind == Kind::internal)
        t.isFeeInternal = true;
    if (kind == Kind::external)
        t.isFeeExternal = true;
    if (kind == Kind::expense || kind == Kind::income) {
        TransactionCategory c;
        c.id = qHash(category);
        c.type = kind == Kind::income ? QStringLiteral("income") : QStringLiteral("expense");
        c.value = {{QStringLiteral("en"), category}, {QStringLiteral("fr"), category}};
        t.categorie = c;
    }
    return t;
}

Transaction transfer(qint64 id, const Wallet& from, const Wallet& to, double montant, double fee,
                     const QDateTime& when)
{
    Transaction t = row(id, from, montant, when, Kind::internal);
    t.walletReceiverId = to.id;
    t.fee = fee;
    return t;
}

DeskSummary compute(int days, const QList<Transaction>& rows, const QList<Wallet>& wallets,
                    const QDateTime& now, const QHash<qint64, double>& reserved = {})
{
    return DeskSummary::compute(days, transactionRefs(rows), reserved, wallets, now, QStringLiteral("en"));
}
} // namespace

TEST(DeskSummary, PrimaryCurrencyIsAriaryWhenHeldElseTheLargestMagnitudeEarliestOnATie)
{
    const QDateTime now = at(3, 14, 10);
    struct Case {
        const char* name;
        QList<Wallet> wallets;
        std::optional<QString> primary;
        QList<QPair<QString, double>> balances;
    };
    const Case cases[] = {
        {"MGA beats a larger EUR",
         {wallet(1, "EUR", 5000), wallet(2, "MGA", 100), wallet(3, "EUR", 10)},
         QStringLiteral("MGA"),
         {{"MGA", 100}, {"EUR", 5010}}},
        {"larger magnitude wins",
         {wallet(1, "USD", 100), wallet(2, "EUR", -150)},
         QStringLiteral("EUR"),
         {{"EUR", -150}, {"USD", 100}}},
        {"tie: the earlier wallet",
         {wallet(1, "USD", 100), wallet(2, "EUR", 100)},
         QStringLiteral("USD"),
         {{"USD", 100}, {"EUR", 100}}},
        {"savings count nowhere", {wallet(1, "MGA", 100, true)}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeskSummary s = compute(30, {}, c.wallets, now);
        EXPECT_EQ(s.currency, c.primary);
        EXPECT_EQ(s.balances, c.balances);
        EXPECT_EQ(s.history.size(), c.primary ? 30 : 0);
    }
}

TEST(DeskSummary, SeriesEndsOnTheTotalAndRebuildsEachDayBackwards)
{
    const Wallet mga = wallet(1, "MGA", 10000);
    const Wallet savings = wallet(2, "MGA", 99999, true);
    const Wallet other = wallet(3, "MGA", 0);
    const QDateTime now = at(3, 14, 18);
    const QList<Transaction> rows = {
        row(1, mga, 500, at(3, 14, 0, 0)),   // today at midnight: today's flow
        row(2, mga, 300, at(3, 13, 23, 59)), // yesterday: third-last point and before
        row(3, mga, 1000, at(3, 12, 9), Kind::income),
        transfer(4, mga, other, 50, 0, at(3, 14, 9)), // moves nothing
        row(-5, mga, 700, at(3, 14, 11)),             // pending
        row(6, mga, 900, at(3, 14, 20)),              // after now
        row(7, savings, 4000, at(3, 14, 9)),          // not an everyday wallet
        row(8, mga, 100, at(3, 9, 0, 0)),             // the first day's opening midnight: in the series
        row(9, mga, 60, at(2, 28, 23, 59)),           // before the series and the month: in nothing
    };
    const DeskSummary s = compute(7, rows, {mga, savings, other}, now);
    ASSERT_EQ(s.history.size(), 7);
    EXPECT_DOUBLE_EQ(s.history[6], 10000);
    EXPECT_DOUBLE_EQ(s.history[5], 10500);
    EXPECT_DOUBLE_EQ(s.history[4], 10800);
    EXPECT_DOUBLE_EQ(s.history[3], 9800);
    EXPECT_DOUBLE_EQ(s.history[1], 9800);
    EXPECT_DOUBLE_EQ(s.history[0], 9900);
    EXPECT_DOUBLE_EQ(s.change, 100);
    // Pending and future rows are left out of the month too.
    EXPECT_DOUBLE_EQ(s.monthIn, 1000);
    EXPECT_DOUBLE_EQ(s.monthOut, 900);
}

TEST(DeskSummary, ChangeIsTheEverydayTotalsMovementWhenMoneyGoesToAndFromSavings)
{
    // Balances at the start: a 500 000, b 100 000 (everyday), savings 0.
    const Wallet a = wallet(1, "MGA", 329300);
    const Wallet b = wallet(2, "MGA", 101000);
    const Wallet savings = wallet(3, "MGA", 163900, true);
    const QDateTime now = at(3, 14, 18);
    const QList<Transaction> rows = {
        transfer(1, a, savings, 184000, 500, at(3, 10, 9)), // out of the everyday wallets, fee included
        transfer(2, savings, a, 20000, 100, at(3, 11, 9)),  // in: the amount; savings paid the fee
        transfer(3, a, b, 1000, 200, at(3, 12, 9)),         // between two of them: the fee alone
        row(4, a, 5000, at(3, 13, 9)),
        transfer(5, savings, savings, 700, 50, at(3, 13, 10)), // touches no everyday wallet
    };
    const DeskSummary s = compute(7, rows, {a, b, savings}, now);
    ASSERT_EQ(s.history.size(), 7);
    EXPECT_DOUBLE_EQ(s.history.first(), 600000);
    EXPECT_DOUBLE_EQ(s.history.last(), 430300);
    EXPECT_DOUBLE_EQ(s.change, 430300 - 600000);
    EXPECT_DOUBLE_EQ(s.history[2], 600000 - 184500);
    EXPECT_DOUBLE_EQ(s.history[3], 600000 - 184500 + 20000);
    EXPECT_DOUBLE_EQ(s.history[4], 600000 - 184500 + 20000 - 200);
    // The month still counts money out as the history page does.
    EXPECT_DOUBLE_EQ(s.monthOut, 500 + 200 + 5000);
}

TEST(DeskSummary, DayCutOffsFollowTheCalendarAcrossTheSpringClockChange)
{
    // 29 March 2026 lasts 23 hours in Paris; a row late on the 28th belongs to the 28th.
    const Wallet mga = wallet(1, "MGA", 1000);
    const QDateTime now = at(3, 30, 10);
    const QList<Transaction> rows = {row(1, mga, 100, at(3, 28, 23, 30)), row(2, mga, 40, at(3, 29, 0, 30))};
    const DeskSummary s = compute(7, rows, {mga}, now);
    ASSERT_EQ(s.history.size(), 7);
    EXPECT_DOUBLE_EQ(s.history[6], 1000); // end of the 30th
    EXPECT_DOUBLE_EQ(s.history[5], 1000); // end of the 29th
    EXPECT_DOUBLE_EQ(s.history[4], 1040); // end of the 28th: the 29th's row taken back only
    EXPECT_DOUBLE_EQ(s.history[3], 1140); // end of the 27th

    // And in autumn (25 October lasts 25 hours), a row in the first hour of the 25th stays on the 25th.
    const QDateTime autumn = at(10, 27, 10);
    const QList<Transaction> late = {row(3, mga, 60, at(10, 25, 0, 30)), row(4, mga, 10, at(10, 26, 0, 15))};
    const DeskSummary fall = compute(7, late, {mga}, autumn);
    EXPECT_DOUBLE_EQ(fall.history[5], 1000); // end of the 26th
    EXPECT_DOUBLE_EQ(fall.history[4], 1010); // end of the 25th
    EXPECT_DOUBLE_EQ(fall.history[3], 1070); // end of the 24th
}

TEST(DeskSummary, MonthCountsTransfersOutButOnlyCategoriesInTopSpending)
{
    const Wallet mga = wallet(1, "MGA", 50000);
    const QDateTime now = at(3, 20, 12);
    QList<Transaction> rows = {
        row(1, mga, 2000, at(3, 2, 9), Kind::income, "Salary"), row(2, mga, 300, at(3, 3, 9), Kind::external),
        row(3, mga, 400, at(3, 3, 9), Kind::internal), row(4, mga, 999, at(2, 28, 9)), // last month
    };
    const QStringList names{"Food", "Rent", "Taxi", "Phone", "Gifts", "Books"};
    for (int i = 0; i < names.size(); ++i)
        rows << row(10 + i, mga, 10 * (i + 1), at(3, 5, 9), Kind::expense, names[i]);
    rows << row(20, mga, 5, at(3, 6, 9), Kind::expense, "Food"); // same name: one entry

    const DeskSummary s = compute(30, rows, {mga}, now);
    EXPECT_DOUBLE_EQ(s.monthIn, 2000);
    EXPECT_DOUBLE_EQ(s.monthOut, 300 + 210 + 5);
    ASSERT_EQ(s.topSpending.size(), 4);
    QStringList top;
    for (const DeskSpending& e : s.topSpending)
        top << e.name;
    EXPECT_EQ(top, (QStringList{"Books", "Gifts", "Phone", "Taxi"}));
    EXPECT_DOUBLE_EQ(s.topSpending.first().amount, 60);
}

TEST(DeskSummary, ReservedAndSymbolComeFromThePrimaryCurrencysEverydayWallets)
{
    Wallet a = wallet(1, "MGA", 100);
    Wallet b = wallet(2, "MGA", 200);
    WalletDevise devise;
    devise.symbole = QStringLiteral("Ar");
    b.deviseRelation = std::make_shared<const WalletDevise>(devise);
    const Wallet eur = wallet(3, "EUR", 50);
    const Wallet savings = wallet(4, "MGA", 500, true);
    const DeskSummary s =
        compute(7, {}, {a, b, eur, savings}, at(3, 14, 10), {{1, 30}, {2, 20}, {3, 5}, {4, 400}});
    EXPECT_EQ(s.symbol, QStringLiteral("Ar"));
    EXPECT_DOUBLE_EQ(s.reserved, 50);
    EXPECT_DOUBLE_EQ(s.primaryTotal(), 300);
}
