#pragma once
// The figures of the desktop home, computed afresh from the shared state at
// each redraw: balances per currency over the everyday (non-savings) wallets,
// the primary currency with its goal reservations, its balance history over
// the chosen number of days, and this month's money in, money out and top
// spending categories. Pure: the present moment is given.
#include "core/models/category_visual.h"
#include "features/transactions/models/transaction.h"
#include "features/wallets/models/wallet.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <optional>

struct DeskSpending {
    double amount = 0;
    QString name;
    CategoryVisual visual;
};

struct DeskSummary {
    // Primary currency first, then the others in order of first appearance.
    QList<QPair<QString, double>> balances;
    std::optional<QString> currency;
    QString symbol;
    double reserved = 0;
    QList<double> history; // oldest first; the last point is the current total
    double change = 0;
    double monthIn = 0;
    double monthOut = 0;
    QList<DeskSpending> topSpending; // at most 4, largest first

    static constexpr int kTopSpending = 4;

    static DeskSummary compute(int days, const TransactionRefs& rows,
                               const QHash<qint64, double>& reservedByWallet, const QList<Wallet>& wallets,
                               const QDateTime& now, const QString& languageCode);
    // The primary currency's total (0 without one).
    double primaryTotal() const;
};

// One point per day for `days` days, oldest first: the total of `wallets` at
// the end of each day, rebuilt backwards from `total` by taking away what the
// rows dated at or after that day's closing midnight did to those wallets
// (fees included; a transfer counts by what crossed their edge). Days are
// calendar days of `now`'s zone, so a daylight-saving change moves no row into
// the wrong day.
QList<double> deskBalanceSeries(int days, const QList<const Transaction*>& rows, const QSet<qint64>& wallets,
                                double total, const QDateTime& now, const QString& currency);
