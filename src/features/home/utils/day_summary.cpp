/*
 * Walks the rows once, keeps those of the moment's day, and adds each one's outgoing and incoming
 * money to the tally of its wallet's currency. The tallies are then ordered by row count and
 * stripped down to their totals.
 */
#include "features/home/utils/day_summary.h"

#include "features/transactions/utils/transaction_flow.h"

#include <QTimeZone>
#include <algorithm>

namespace {
struct Tally {
    DayTotals totals;
    // Used for ordering only; it does not reach the caller.
    int count = 0;
};
} // namespace

QList<DayTotals> buildDaySummary(const TransactionRefs& transactions, const QDateTime& moment)
{
    const QTimeZone zone = moment.timeZone();
    const QDate day = moment.date();
    const QDateTime start(day, QTime(0, 0), zone);
    const QDateTime end(day.addDays(1), QTime(0, 0), zone);

    QList<Tally> tallies;
    for (const Transaction* ref : transactions) {
        const Transaction& row = *ref;
        if (!row.wallet || row.wallet->devise.isEmpty())
            continue;
        // Half-open range: a row at exactly the next midnight belongs to the next day.
        if (row.dateTransaction < start || row.dateTransaction >= end)
            continue;
        const double fee = transactionFeeOut(row);
        double spent = 0;
        double received = 0;
        if (row.type && row.type->isTransfer) {
            // With 100 moved and a fee of 2, an internal-fee transfer spends 2, any other 102.
            spent = row.isFeeInternal.value_or(false) ? fee : row.montant + fee;
        } else if (row.categorie && row.categorie->type == u"income") {
            received = row.montant;
        } else {
            spent = row.montant + fee;
        }
        // Skipped before the lookup, so such a row neither creates a currency entry nor raises a
        // count.
        if (spent == 0 && received == 0)
            continue;
        const QString& devise = row.wallet->devise;
        auto found = std::find_if(tallies.begin(), tallies.end(),
                                  [&](const Tally& t) { return t.totals.devise == devise; });
        if (found == tallies.end()) {
            tallies.append({{devise, 0, 0}, 0});
            // Appending may reallocate the list, so the iterator is taken anew.
            found = tallies.end() - 1;
        }
        found->totals.spent += spent;
        found->totals.received += received;
        ++found->count;
    }
    std::stable_sort(tallies.begin(), tallies.end(),
                     [](const Tally& a, const Tally& b) { return a.count > b.count; });
    QList<DayTotals> result;
    result.reserve(tallies.size());
    for (const Tally& tally : tallies)
        result.append(tally.totals);
    return result;
}
