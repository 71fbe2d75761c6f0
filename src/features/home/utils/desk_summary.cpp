/*
 * Builds the desktop figures in one pass over the wallets and a few over the rows. The wallets are
 * tallied per currency and one currency is picked as primary; the rows are then narrowed by date,
 * and its wallet ids select those that feed the balance history and the month's figures. History
 * runs backwards from today's total, so wallet balances and rows must come from the same state for
 * the points to agree.
 */
#include "features/home/utils/desk_summary.h"

#include "core/utils/minor_units.h"
#include "features/transactions/utils/category_visuals.h"
#include "features/transactions/utils/transaction_flow.h"
#include "features/transactions/utils/wallet_month_totals.h"

#include <QSet>
#include <QTimeZone>
#include <algorithm>

namespace {
// One currency's running figures while the wallets are read. The ids collected here later decide
// which rows concern the primary currency.
struct CurrencyTally {
    QString devise;
    MinorUnitSum total;
    MinorUnitSum reserved;
    QString symbol;
    QSet<qint64> walletIds;
};

// Takes the zone from `now`, so that day cut-offs and the month's start follow the same calendar.
QDateTime midnightOf(const QDate& date, const QDateTime& now)
{
    return QDateTime(date, QTime(0, 0), now.timeZone());
}

// What a row did to the total of the wallets seen as one: a transfer counts by
// what crossed their edge, any other row by its flow, as every home figure.
double effectOn(const WalletMonthTotals& wallets, const Transaction& row)
{
    if (wallets.isReceived(row) || WalletMonthTotals::isInternalTransfer(row))
        return wallets.netEffect(row);
    return transactionFlowWithFee(row);
}
} // namespace

// Sorts the flows once and precomputes their sums from the end, so each day costs one binary
// search instead of another pass over the rows. Row pointers are dereferenced unchecked and must
// not be null.
QList<double> deskBalanceSeries(int days, const QList<const Transaction*>& rows, const QSet<qint64>& wallets,
                                double total, const QDateTime& now, const QString& currency)
{
    QList<double> series;
    if (days <= 0)
        return series;
    const WalletMonthTotals scope(wallets);
    // Flows in time order (instants in ms), so that the flows after a cut-off are a suffix.
    QList<QPair<qint64, double>> flows;
    flows.reserve(rows.size());
    for (const Transaction* row : rows) {
        // A transfer counts if either end is in the set; rows touching neither end must not alter
        // the total.
        const bool touches = wallets.contains(row->walletId) ||
                             (row->walletReceiverId && wallets.contains(*row->walletReceiverId));
        if (touches)
            flows.append({row->dateTransaction.toMSecsSinceEpoch(), effectOn(scope, *row)});
    }
    // Rows at the same instant fall on the same side of every cut-off, so their relative order
    // does not matter.
    std::sort(flows.begin(), flows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const int decimals = minorUnitDecimals(currency);
    // suffix[i] holds the sum of flows i to the end. The extra last slot stays 0 for a cut-off
    // later than every flow.
    QList<double> suffix(flows.size() + 1, 0.0);
    {
        MinorUnitSum sum(decimals);
        for (qsizetype i = flows.size() - 1; i >= 0; --i) {
            sum.add(flows[i].second);
            suffix[i] = sum.value();
        }
    }
    const QDate today = now.date();
    series.reserve(days);
    for (int k = 0; k < days; ++k) {
        // The midnight that closes day k. With 7 days and today the 10th, k = 0 gives the start of
        // the 5th (the end of the 4th), and k = 6 gives the start of the 11th.
        const qint64 cutOff = midnightOf(today.addDays(k - days + 2), now).toMSecsSinceEpoch();
        const auto first = std::lower_bound(flows.begin(), flows.end(), cutOff,
                                            [](const auto& flow, qint64 at) { return flow.first < at; });
        const double after = suffix[first - flows.begin()];
        // Undoes the later flows: with a total of 100 and 20 spent today, `after` is -20 and
        // yesterday closed at 120.
        series.append(roundToMinorUnit(total - after, currency));
    }
    return series;
}

double DeskSummary::primaryTotal() const
{
    // Relies on compute() placing the primary currency first.
    return balances.isEmpty() || !currency ? 0.0 : balances.first().second;
}

DeskSummary DeskSummary::compute(int days, const TransactionRefs& rows,
                                 const QHash<qint64, double>& reservedByWallet, const QList<Wallet>& wallets,
                                 const QDateTime& now, const QString& languageCode)
{
    QList<CurrencyTally> tallies;
    for (const Wallet& wallet : wallets) {
        // A currency held only in savings wallets gets no tally, so it can neither be listed nor
        // become primary.
        if (wallet.isEpargne)
            continue;
        auto found = std::find_if(tallies.begin(), tallies.end(),
                                  [&](const CurrencyTally& t) { return t.devise == wallet.devise; });
        if (found == tallies.end()) {
            const int decimals = minorUnitDecimals(wallet.devise);
            tallies.append({wallet.devise, MinorUnitSum(decimals), MinorUnitSum(decimals), {}, {}});
            found = tallies.end() - 1;
        }
        found->total.add(wallet.montant);
        found->symbol = wallet.deviseRelation && !wallet.deviseRelation->symbole.isEmpty()
                            ? wallet.deviseRelation->symbole
                            : wallet.devise;
        found->reserved.add(reservedByWallet.value(wallet.id, 0.0));
        found->walletIds.insert(wallet.id);
    }

    DeskSummary summary;
    // Without an everyday wallet the defaults are returned, with `currency` unset; the code below
    // indexes the tallies and needs at least one.
    if (tallies.isEmpty())
        return summary;
    qsizetype primary = -1;
    // MGA wins whenever it is present, whatever its balance.
    for (qsizetype i = 0; i < tallies.size() && primary < 0; ++i) {
        if (tallies[i].devise == u"MGA")
            primary = i;
    }
    if (primary < 0) {
        primary = 0;
        for (qsizetype i = 1; i < tallies.size(); ++i) {
            // Compares magnitudes, so a debt of 80 outranks a balance of 50. The strict comparison
            // keeps the earlier currency on a tie.
            if (std::abs(tallies[i].total.value()) > std::abs(tallies[primary].total.value()))
                primary = i;
        }
    }
    const CurrencyTally& main = tallies[primary];
    summary.currency = main.devise;
    summary.symbol = main.symbol;
    summary.reserved = main.reserved.value();
    summary.balances.append({main.devise, main.total.value()});
    for (qsizetype i = 0; i < tallies.size(); ++i) {
        if (i != primary)
            summary.balances.append({tallies[i].devise, tallies[i].total.value()});
    }

    // Rows before the series' first day and before the month change no
    // figure: a long history is left out here rather than gathered and sorted.
    const QDateTime monthStart = midnightOf(QDate(now.date().year(), now.date().month(), 1), now);
    // The first term equals the first cut-off of deskBalanceSeries, and older rows never enter its
    // sums. The two must change together. The month's start is taken when it is earlier, as with 7
    // days on the 20th: the 1st rather than the 15th.
    const QDateTime earliest = std::min(midnightOf(now.date().addDays(2 - days), now), monthStart);
    QList<const Transaction*> settledRows;
    QList<const Transaction*> primaryRows;
    for (const Transaction* row : rows) {
        // With rows later than `now` dropped, no flow reaches tomorrow's midnight, so the last
        // history point is the current total.
        if (row->id < 0 || row->dateTransaction > now || row->dateTransaction < earliest)
            continue;
        settledRows.append(row);
        // Narrower than the history's test, which also accepts the receiving wallet: a transfer
        // from outside into these wallets moves the history but not the month's figures.
        if (row->wallet && main.walletIds.contains(row->wallet->id))
            primaryRows.append(row);
    }
    summary.history =
        deskBalanceSeries(days, settledRows, main.walletIds, main.total.value(), now, main.devise);
    // Fewer than two points leave the change at 0. The first point is a day's close, so that day's
    // own movements are not part of the change.
    if (summary.history.size() >= 2)
        summary.change = roundToMinorUnit(summary.history.last() - summary.history.first(), main.devise);

    const int decimals = minorUnitDecimals(main.devise);
    MinorUnitSum in(decimals);
    MinorUnitSum out(decimals);
    struct Category {
        QString name;
        MinorUnitSum amount;
        CategoryVisual visual;
    };
    // Grouped by the name in the requested language: categories sharing a name merge and keep the
    // visual of the first one met.
    QList<Category> categories;
    for (const Transaction* primaryRow : primaryRows) {
        const Transaction& row = *primaryRow;
        // The rows may reach back before the month when the history does.
        if (row.dateTransaction < monthStart)
            continue;
        const double flow = transactionFlowWithFee(row);
        if (flow > 0) {
            in.add(flow);
        } else if (flow < 0) {
            out.add(-flow);
            const bool transfer = row.type && row.type->isTransfer;
            // Transfers and uncategorised rows are already in `out`, so the top categories may add
            // up to less than monthOut.
            if (transfer || !row.categorie)
                continue;
            const QString name = row.categorie->getName(languageCode);
            auto found = std::find_if(categories.begin(), categories.end(),
                                      [&](const Category& c) { return c.name == name; });
            if (found == categories.end()) {
                categories.append({name, MinorUnitSum(decimals), categoryVisualFor(*row.categorie)});
                found = categories.end() - 1;
            }
            found->amount.add(-flow);
        }
    }
    summary.monthIn = in.value();
    summary.monthOut = out.value();
    // Equal amounts stay in the order first met, which also settles who makes the cut below.
    std::stable_sort(categories.begin(), categories.end(), [](const Category& a, const Category& b) {
        return a.amount.value() > b.amount.value();
    });
    for (qsizetype i = 0; i < categories.size() && i < kTopSpending; ++i)
        summary.topSpending.append({categories[i].amount.value(), categories[i].name, categories[i].visual});
    return summary;
}
