#include "features/analytics/utils/analytics_rows.h"

#include <QSet>
#include <algorithm>

namespace {
const QString kDefaultDevise = QStringLiteral("MGA");
}

QString analyticsRowCurrency(const Transaction& row)
{
    if (row.wallet && !row.wallet->devise.isEmpty())
        return row.wallet->devise;
    return kDefaultDevise;
}

QStringList analyticsDevises(const QList<Transaction>& rows)
{
    QSet<QString> seen;
    for (const Transaction& row : rows)
        seen.insert(analyticsRowCurrency(row));
    QStringList devises(seen.begin(), seen.end());
    // QString's operator< compares UTF-16 code units, as the order asks.
    std::sort(devises.begin(), devises.end(), [](const QString& a, const QString& b) {
        if ((a == kDefaultDevise) != (b == kDefaultDevise))
            return a == kDefaultDevise;
        return a < b;
    });
    if (devises.isEmpty())
        devises.append(kDefaultDevise);
    return devises;
}

QString selectedAnalyticsDevise(const QStringList& devises, const std::optional<QString>& picked)
{
    if (picked && devises.contains(*picked))
        return *picked;
    return devises.isEmpty() ? kDefaultDevise : devises.first();
}

QList<Transaction> analyticsInRange(const QList<Transaction>& rows, const AnalyticsPeriod& period,
                                    const QString& currency, const QDateTime& now)
{
    // Compared as instants: a row keeps the offset it was recorded with.
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const qint64 startMs = period.start.toMSecsSinceEpoch();
    const qint64 endMs = period.end.toMSecsSinceEpoch();
    QList<Transaction> kept;
    for (const Transaction& row : rows) {
        if (row.id < 0)
            continue;
        const qint64 when = row.dateTransaction.toMSecsSinceEpoch();
        if (when > nowMs || when < startMs || when >= endMs)
            continue;
        if (analyticsRowCurrency(row) != currency)
            continue;
        kept.append(row);
    }
    return kept;
}
