#pragma once
// The sums of the transaction list page and its calendar, seen from an
// optional wallet filter: money received into the filtered wallet, internal
// and external transfers, expense-like rows and incomes, each total per
// currency in the order in which the currency first received an amount.
// With a filter, every row counts as that wallet saw it; the history page
// filtered on a wallet counts by the same rule. The filter may also be a set
// of wallets seen as one (home's everyday wallets): a transfer between two of
// them moves only its fee.
#include "features/transactions/models/transaction.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <optional>

using CurrencyTotals = QList<QPair<QString, double>>;

class WalletMonthTotals {
  public:
    explicit WalletMonthTotals(std::optional<qint64> walletFilter)
        : m_filtered(walletFilter.has_value()), m_wallet(walletFilter)
    {
    }
    explicit WalletMonthTotals(QSet<qint64> wallets) : m_filtered(true), m_wallets(std::move(wallets)) {}

    enum class RowKind { received, internalTransfer, externalTransfer, other };

    RowKind kindOf(const Transaction& t) const;
    bool isReceived(const Transaction& t) const;
    static bool isInternalTransfer(const Transaction& t);
    static bool isExternalTransfer(const Transaction& t);
    static bool isExpenseLike(const Transaction& t);
    static bool isIncome(const Transaction& t);
    static QString currencyOf(const Transaction& t);
    // "+", "−" or nothing, as a row of the list shows it.
    QString sign(const Transaction& t) const;
    // The signed change a row makes to the day's net: money arriving is
    // positive, money leaving (with its fee) negative.
    double netEffect(const Transaction& t) const;
    // The fee that the totals count with a row beyond the amount the row shows
    // (money leaving the shown wallets with its fee, or a move between them
    // that costs its fee alone), in every view, so that the row can show it and
    // the rows add up to the totals.
    double feeApart(const Transaction& t) const;
    // "+ 500 de frais" / "+ 500 fee" for that fee; empty when there is none.
    QString feeApartText(const Transaction& t, bool french) const;

    // The month summary over the visible rows.
    CurrencyTotals monthlyRevenues(const QList<Transaction>& rows) const;
    CurrencyTotals monthlyExpenses(const QList<Transaction>& rows) const;
    // Every currency met starts at 0, so rows that cancel out show 0.
    CurrencyTotals dayNet(const QList<Transaction>& rows) const;

    // The calendar's day summary; unlike the month summary, a row without
    // category that is not a transfer counts in no money out.
    CurrencyTotals dayRevenues(const QList<Transaction>& rows) const;
    CurrencyTotals dayExpenses(const QList<Transaction>& rows) const;
    CurrencyTotals dayInternalTransfers(const QList<Transaction>& rows) const;

    // The calendar cells of `month`: empty cells before day 1 (Monday first), then every day.
    static QList<std::optional<QDate>> daysInMonth(const QDate& month);

  private:
    double internalOut(const Transaction& t) const;
    bool inFilter(std::optional<qint64> walletId) const;
    bool m_filtered = false;
    // One wallet (a history's rows, each counted with its own view), or several seen as one.
    std::optional<qint64> m_wallet;
    QSet<qint64> m_wallets;
};
