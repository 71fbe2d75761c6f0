/*
 * Selects and orders rows and wallets from lists passed in by the caller, keeping no state between
 * calls. Both row merges prefer today's version of an id: one copies rows, sorts by time and cuts
 * the list, the other returns pointers and keeps the cached positions. Wallets are filtered first,
 * then stably sorted.
 */
#include "features/home/utils/home_rows.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <algorithm>

namespace HomeRows {

std::optional<qint64> homeUser(std::optional<qint64> userId, const QList<Wallet>& wallets)
{
    if (userId)
        return userId;
    if (!wallets.isEmpty())
        return wallets.first().userId;
    return std::nullopt;
}

QList<Transaction> recent(const QList<Transaction>& today, const std::optional<QList<Transaction>>& cached,
                          const QDateTime& now)
{
    // Midnight is built in the zone of `now`, so the day boundary follows the caller's calendar,
    // not UTC.
    const QDateTime midnight(now.date(), QTime(0, 0), now.timeZone());
    QSet<qint64> todayIds;
    for (const Transaction& row : today)
        todayIds.insert(row.id);
    QList<Transaction> rows = today;
    if (cached) {
        for (const Transaction& row : *cached) {
            if (row.dateTransaction < midnight && !todayIds.contains(row.id))
                rows.append(row);
        }
    }
    // Stability matters for equal times: today's rows were put in first, so they stay ahead of
    // cached ones.
    std::stable_sort(rows.begin(), rows.end(), [](const Transaction& a, const Transaction& b) {
        return a.dateTransaction > b.dateTransaction;
    });
    if (rows.size() > kRecentCount)
        rows.resize(kRecentCount);
    return rows;
}

TransactionRefs history(const QList<Transaction>& cached, const QList<Transaction>& today)
{
    // Only today's few ids are looked up: the long cached history is read
    // once and neither copied nor hashed.
    QHash<qint64, const Transaction*> latest;
    // A repeated id overwrites the earlier pointer, which is how the last of today's rows wins.
    for (const Transaction& row : today)
        latest.insert(row.id, &row);
    TransactionRefs rows;
    rows.reserve(cached.size() + today.size());
    QSet<qint64> placed;
    // With cached ids 1, 2, 3 and today's 2, 4 the result is 1, today's 2, 3, then 4 from the
    // second loop.
    for (const Transaction& row : cached) {
        const auto found = latest.constFind(row.id);
        if (found == latest.constEnd()) {
            rows.append(&row);
        } else if (!placed.contains(row.id)) {
            placed.insert(row.id);
            rows.append(*found);
        }
    }
    for (const Transaction& row : today) {
        if (!placed.contains(row.id)) {
            placed.insert(row.id);
            rows.append(latest.value(row.id));
        }
    }
    return rows;
}

QList<Wallet> orderHomeWallets(const QList<Wallet>& wallets)
{
    QList<Wallet> ordered = wallets;
    std::stable_sort(ordered.begin(), ordered.end(), [](const Wallet& a, const Wallet& b) {
        // Two wallets without an order compare as equal, which keeps this a valid strict ordering
        // for the sort.
        if (a.homeOrder && b.homeOrder)
            return *a.homeOrder < *b.homeOrder;
        return a.homeOrder.has_value() && !b.homeOrder.has_value();
    });
    return ordered;
}

QList<Wallet> visibleHomeWallets(const QList<Wallet>& wallets)
{
    QList<Wallet> shown;
    for (const Wallet& wallet : wallets) {
        if (!wallet.isHiddenHome)
            shown.append(wallet);
    }
    return orderHomeWallets(shown);
}

} // namespace HomeRows
