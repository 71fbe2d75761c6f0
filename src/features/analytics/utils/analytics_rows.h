#pragma once
// Which currencies the history holds and which rows count for a period.
#include "features/analytics/models/analytics_period.h"
#include "features/transactions/models/transaction.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The currency of a row: its wallet's, else "MGA".
const QString& analyticsRowCurrency(const Transaction& row);

// Every currency of the rows (pending ones and all dates included), once
// each: "MGA" first, the others in code order. "MGA" alone when there is none.
QStringList analyticsDevises(const QList<Transaction>& rows);

// The currency analysed: the user's last pick while the rows still hold it,
// else the first of `devises`.
QString selectedAnalyticsDevise(const QStringList& devises, const std::optional<QString>& picked);

// The confirmed rows of `currency` dated within `period` and not after `now`,
// in their order.
TransactionRefs analyticsInRange(const QList<Transaction>& rows, const AnalyticsPeriod& period,
                                 const QString& currency, const QDateTime& now);
// The calendar day of `when` in the offset it carries, as a Julian day: the
// same as when.date().toJulianDay(), without building a date for every row.
qint64 analyticsJulianDay(const QDateTime& when);

