#include "features/analytics/utils/analytics_rows.h"

#include <QSet>
#include <algorithm>

namespace {
const QString kDefaultDevise = QStringLiteral("MGA");
constexpr qint64 kDayMs = 86'400'000;
constexpr qint64 kJulianDayOfEpoch = 2'440'588;
} // namespace

qint64 analyticsJulianDay(const QDateTime& when)
{
    const qint64 local = when.toMSecsSinceEpoch() + qint64(when.offsetFromUtc()) * 1000;
    const qint64 days = local >= 0 ? local / kDayMs : (local - kDayMs + 1) / kDayMs;
    return days + kJulianDayOfEpoch;
}

const QString& analyticsRowCurrency(const Transaction& row)
{
    if (row.wallet && !row.wallet->devise.isEmpty())
        return row.wallet->devise;
    return kDefaultDevise;
}

QStringList analyticsDevises(const QList<Transaction>& rows)
{
    // A history holds a handful of currencies: a short list searched in
    // place costs less than hashing every row's code. A set takes over for
    // an unlikely long list.
    constexpr qsizetype kSearchedInPlace = 16;
    QStringList devises;
    QSet<QString> many;
    for (const Transaction& row : rows) {
        const QString& devise = analyticsRowCurrency(row);
        if (devises.size() <= kSearchedInPlace ? devises.contains(devise) : many.contains(devise))
            continue;
        devises.append(devise);
        if (devises.size() > kSearchedInPlace)
            many = many.isEmpty() ? QSet<QString>(devises.begin(), devises.end()) : many << devise;
    }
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

TransactionRefs analyticsInRange(const QList<Transaction>& rows, const AnalyticsPeriod& period,
                                 const QString& currency, const QDateTime& now)
{
    // Compared as instants: a row keeps the offset it was recorded with.
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const qint64 startMs = period.start.toMSecsSinceEpoch();
    const qint64 endMs = period.end.toMSecsSinceEpoch();
    TransactionRefs kept;
    for (const Transaction& row : rows) {
        if (row.id < 0)
            continue;
        const qint64 when = row.dateTransaction.toMSecsSinceEpoch();
        if (when > nowMs || when < startMs || when >= endMs)
            continue;
        if (analyticsRowCurrency(row) != currency)
            continue;
        kept.append(&row);
    }
    return kept;
}

