#pragma once
// The sums of the transaction list page and its calendar, seen from an
// optional wallet filter: money received into the filtered wallet, internal
// and external transfers, expense-like rows and incomes, each total per
// currency in the order in which the currency first received an amount.
// With a filter, every row counts as that wallet saw it; the history page
// filtered on a wallet counts by the same rule.
#include "features/transactions/models/transaction.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

using CurrencyTotals = QList<QPair<QString, double>>;

class WalletMonthTotals {
  public:
    explicit WalletMonthTotals(std::optional<qint64> walletFilter) : m_wallet(walletFilter) {}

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
    std::optional<qint64> m_wallet;
};
