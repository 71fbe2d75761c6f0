/*
 * Sorts transactions into kinds as seen from the wallet filter and adds up their amounts per
 * currency. Signs, net effects and totals share the same predicates, so changing one of them moves
 * the rows and the sums together. A row can satisfy several predicates, which is why received is
 * tested first and internal transfer before external. Amounts of different currencies are never
 * added to each other.
 */
#include "features/transactions/utils/wallet_month_totals.h"

#include "core/localization/text_tables.h"
#include "core/utils/format_zelk_amount.h"
#include "features/transactions/utils/transaction_flow.h"

namespace {
const QString kMinus = QString(QChar(0x2212));

double feeOf(const Transaction& t)
{
    return transactionFeeOut(t);
}

void add(CurrencyTotals& totals, const QString& currency, double amount)
{
    // A linear search keeps the currencies in the order they were first met. An amount of 0 still
    // creates an entry, so callers that want none must test first.
    for (auto& entry : totals) {
        if (entry.first == currency) {
            entry.second += amount;
            return;
        }
    }
    totals.append({currency, amount});
}

bool isTransferType(const Transaction& t)
{
    return t.type && t.type->isTransfer;
}
} // namespace

bool WalletMonthTotals::inFilter(std::optional<qint64> walletId) const
{
    // A missing wallet id is outside every filter. Without a filter m_wallets is empty, so the
    // answer is false for every id and no row counts as received.
    if (!walletId)
        return false;
    return m_wallet ? *walletId == *m_wallet : m_wallets.contains(*walletId);
}

bool WalletMonthTotals::isReceived(const Transaction& t) const
{
    // With the filter {1, 2}, a transfer from 3 to 1 is received, while one from 2 to 1 is not, as
    // its money was already inside.
    return inFilter(t.walletReceiverId) && !inFilter(t.walletId);
}

bool WalletMonthTotals::isInternalTransfer(const Transaction& t)
{
    return isTransferType(t) && t.isFeeInternal.value_or(false);
}

bool WalletMonthTotals::isExternalTransfer(const Transaction& t)
{
    // A transfer without the internal flag is external, and so is any row marked isFeeExternal,
    // transfer or not. A transfer carrying both flags satisfies this and isInternalTransfer, so
    // the callers' order decides.
    return (isTransferType(t) && !t.isFeeInternal.value_or(false)) || t.isFeeExternal.value_or(false);
}

bool WalletMonthTotals::isExpenseLike(const Transaction& t)
{
    // A row without a category counts as money spent.
    return !t.categorie || t.categorie->type == u"expense";
}

bool WalletMonthTotals::isIncome(const Transaction& t)
{
    // Any category type other than "expense" qualifies. Excluding transfers and isFeeExternal
    // keeps a row from being both an income and an external transfer.
    return t.categorie && t.categorie->type != u"expense" && !isTransferType(t) &&
           !t.isFeeExternal.value_or(false);
}

QString WalletMonthTotals::currencyOf(const Transaction& t)
{
    // Rows without a wallet currency are summed together with those in MGA.
    if (t.wallet && !t.wallet->devise.isEmpty())
        return t.wallet->devise;
    return QStringLiteral("MGA");
}

WalletMonthTotals::RowKind WalletMonthTotals::kindOf(const Transaction& t) const
{
    if (isReceived(t))
        return RowKind::received;
    if (isInternalTransfer(t))
        return RowKind::internalTransfer;
    if (isExternalTransfer(t))
        return RowKind::externalTransfer;
    return RowKind::other;
}

QString WalletMonthTotals::sign(const Transaction& t) const
{
    switch (kindOf(t)) {
    case RowKind::received:
        return QStringLiteral("+");
    case RowKind::internalTransfer:
        // Without a filter the money stays among the user's wallets and gets no sign; with one,
        // the row was not received and so is shown as leaving.
        return m_filtered ? kMinus : QString();
    case RowKind::externalTransfer:
        return kMinus;
    case RowKind::other:
        return isExpenseLike(t) ? kMinus : QStringLiteral("+");
    }
    return {};
}

// For 1000 with a fee of 50 from wallet 1 to wallet 2: filtered on 1 it is 1050, filtered on both
// or unfiltered it is 50.
double WalletMonthTotals::internalOut(const Transaction& t) const
{
    // Without a filter, or between two filtered wallets, only the fee leaves.
    if (m_filtered && !inFilter(t.walletReceiverId))
        return t.montant + feeOf(t);
    return feeOf(t) > 0 ? feeOf(t) : 0;
}

CurrencyTotals WalletMonthTotals::monthlyRevenues(const QList<Transaction>& rows) const
{
    CurrencyTotals totals;
    for (const Transaction& t : rows) {
        if (isReceived(t) || isIncome(t))
            add(totals, currencyOf(t), t.montant);
    }
    return totals;
}

CurrencyTotals WalletMonthTotals::monthlyExpenses(const QList<Transaction>& rows) const
{
    CurrencyTotals totals;
    for (const Transaction& t : rows) {
        // The amount and fee of a received row left a wallet outside the filter, so they are no
        // expense here.
        if (isReceived(t))
            continue;
        if (isInternalTransfer(t)) {
            // A move that costs nothing adds no entry, which avoids a currency listed with 0.
            if (const double out = internalOut(t); out > 0)
                add(totals, currencyOf(t), out);
        } else if (isExpenseLike(t) || isExternalTransfer(t)) {
            add(totals, currencyOf(t), t.montant + feeOf(t));
        }
    }
    return totals;
}

double WalletMonthTotals::netEffect(const Transaction& t) const
{
    // The branches follow the order of the month totals, so a row's effect equals what it adds to
    // monthlyRevenues minus what it adds to monthlyExpenses.
    if (isReceived(t))
        return t.montant;
    if (isInternalTransfer(t))
        return -internalOut(t);
    if (isIncome(t))
        return t.montant;
    if (isExpenseLike(t) || isExternalTransfer(t))
        return -(t.montant + feeOf(t));
    return 0;
}

double WalletMonthTotals::feeApart(const Transaction& t) const
{
    // What arrives into a filtered wallet left its fee elsewhere.
    if (isReceived(t) || (m_filtered && !inFilter(t.walletId)))
        return 0;
    // A purchase of 1000 with a fee of 50 has an effect of -1050, and 1050 > 1000 reports the 50.
    // An income of 1000 has +1000, so its fee is not reported.
    const double fee = feeOf(t);
    // A move between the shown wallets costs its fee alone; anything else
    // leaving counts its amount and its fee.
    return fee > 0 && (isInternalTransfer(t) || -netEffect(t) > t.montant) ? fee : 0;
}

QString WalletMonthTotals::feeApartText(const Transaction& t, bool french) const
{
    const double fee = feeApart(t);
    if (!(fee > 0))
        return {};
    return zelkText(french, QStringLiteral("plus_fee"))
        .replace(QStringLiteral("{amount}"), formatZelkAmount(currencyOf(t), fee));
}

CurrencyTotals WalletMonthTotals::dayNet(const QList<Transaction>& rows) const
{
    CurrencyTotals totals;
    for (const Transaction& t : rows) {
        const QString currency = currencyOf(t);
        // Starting at 0 also turns the -0.0 of a move without fee into a plain 0.
        add(totals, currency, 0);
        add(totals, currency, netEffect(t));
    }
    return totals;
}

CurrencyTotals WalletMonthTotals::dayRevenues(const QList<Transaction>& rows) const
{
    return monthlyRevenues(rows);
}

CurrencyTotals WalletMonthTotals::dayExpenses(const QList<Transaction>& rows) const
{
    CurrencyTotals totals;
    for (const Transaction& t : rows) {
        if (isReceived(t))
            continue;
        if (isInternalTransfer(t)) {
            // Same rule as in monthlyExpenses. The branch below is stricter: an uncategorised
            // purchase of 200 adds 200 to the month's expenses and nothing to this sum.
            if (const double out = internalOut(t); out > 0)
                add(totals, currencyOf(t), out);
        } else if ((t.categorie && t.categorie->type == u"expense") || isExternalTransfer(t)) {
            add(totals, currencyOf(t), t.montant + feeOf(t));
        }
    }
    return totals;
}

CurrencyTotals WalletMonthTotals::dayInternalTransfers(const QList<Transaction>& rows) const
{
    CurrencyTotals totals;
    for (const Transaction& t : rows) {
        // Counts the amount moved, without its fee and whatever the filter. A received internal
        // transfer is in dayRevenues too, so these sums overlap and are not meant to be added.
        if (isInternalTransfer(t))
            add(totals, currencyOf(t), t.montant);
    }
    return totals;
}

QList<std::optional<QDate>> WalletMonthTotals::daysInMonth(const QDate& month)
{
    const QDate first(month.year(), month.month(), 1);
    QList<std::optional<QDate>> cells;
    // dayOfWeek is 1 for Monday, so a month starting on Wednesday (3) gets two empty cells; with
    // 31 days the list has 33. No cells are added after the last day.
    for (int i = 1; i < first.dayOfWeek(); ++i)
        cells.append(std::nullopt);
    for (int day = 1; day <= first.daysInMonth(); ++day)
        cells.append(QDate(month.year(), month.month(), day));
    return cells;
}
