/*
 * Keeps the list of today's transactions and decides which rows belong to it. Each change copies
 * the current state, edits the copy and publishes it through setState, so watchers never see a
 * half-made list. Loads, single rows and confirmations differ in how they treat pending entries,
 * which carry negative ids until a server row replaces them. The lastUpdated stamp doubles as a
 * marker: once it is set, cached rows are refused. Day limits and stamps both use the platform
 * clock and its zone.
 */
#include "features/transactions/providers/today_transactions_notifier.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/services/session_resets.h"

#include <algorithm>

const NotifierProvider<TodayTransactionsNotifier> todayTransactionsProvider;

namespace {
// Nothing of a finished session stays shown.
[[maybe_unused]] const bool kRegistered = [] {
    // Only the registration happens at start-up; the container is looked up when the reset runs.
    SessionResets::add(QStringLiteral("today's transactions"),
                       [] { ProviderContainer::current().invalidate(todayTransactionsProvider); });
    return true;
}();

QDateTime nowInZone()
{
    // The platform's clock wins when there is one; otherwise the system's local time is used.
    if (const auto& clock = Platform::current().clock)
        return clock->now().toTimeZone(clock->timeZone());
    return QDateTime::currentDateTime();
}

void removeId(QList<Transaction>& rows, qint64 id)
{
    rows.removeIf([id](const Transaction& row) { return row.id == id; });
}

void sortNewestFirst(QList<Transaction>& rows)
{
    // Stable, so rows with the same operation date keep the order they came in.
    std::stable_sort(rows.begin(), rows.end(), [](const Transaction& a, const Transaction& b) {
        return a.dateTransaction > b.dateTransaction;
    });
}
} // namespace

namespace {
// Today's window in milliseconds since the epoch, both ends excluded. Elapsed
// seconds on purpose: a row at exactly the next midnight is not today, and on
// a day the clock changes the window ends at 01:00 or 23:00.
struct TodayWindow {
    qint64 start;
    qint64 end;

    static TodayWindow now()
    {
        const QDateTime now = nowInZone();
        // Midnight is built in the zone of `now`, not the system's, so that both describe the same
        // day.
        const QDateTime midnight(now.date(), QTime(0, 0), now.timeZone());
        return {midnight.toMSecsSinceEpoch(), midnight.addSecs(86400).toMSecsSinceEpoch()};
    }

    bool contains(const Transaction& transaction) const
    {
        const QDateTime& when = transaction.dateTransaction;
        // A row without a valid date belongs to no day.
        if (!when.isValid())
            return false;
        const qint64 at = when.toMSecsSinceEpoch();
        // A row stamped 00:00:00.000 is left out and one at 00:00:00.001 is in; the next midnight
        // is out again.
        return at > start && at < end;
    }
};
} // namespace

bool isTodayTransaction(const Transaction& transaction)
{
    return TodayWindow::now().contains(transaction);
}

QList<Transaction> todayTransactionsOf(const QList<Transaction>& transactions)
{
    // The clock and its zone are read once: a long history is walked here.
    const TodayWindow today = TodayWindow::now();
    QList<Transaction> rows;
    for (const Transaction& row : transactions) {
        if (today.contains(row))
            rows.append(row);
    }
    sortNewestFirst(rows);
    return rows;
}

TodayTransactionsState TodayTransactionsNotifier::changed(QList<Transaction> transactions) const
{
    // isLoading is carried over, so a row arriving during a load does not end the loading state.
    TodayTransactionsState copy = state();
    copy.transactions = std::move(transactions);
    copy.error.reset();
    copy.lastUpdated = nowInZone();
    return copy;
}

void TodayTransactionsNotifier::publishSorted(QList<Transaction> transactions)
{
    sortNewestFirst(transactions);
    setState(changed(std::move(transactions)));
}

void TodayTransactionsNotifier::setTransactions(QList<Transaction> transactions)
{
    // Compared before `transactions` is moved from below; the pending entries come from the state
    // still on show.
    QList<Transaction> kept = Transaction::unmatchedPending(state().transactions, transactions);
    TodayTransactionsState copy;
    // With nothing pending the fresh rows are published in the order given, without a sort; that
    // is why callers pass a list already sorted.
    if (kept.isEmpty()) {
        copy = changed(std::move(transactions));
    } else {
        kept.append(transactions);
        sortNewestFirst(kept);
        copy = changed(std::move(kept));
    }
    copy.isLoading = false;
    setState(std::move(copy));
}

void TodayTransactionsNotifier::addTransaction(const Transaction& transaction)
{
    QList<Transaction> rows = state().transactions;
    // The size before removal tells later whether a row of this id was replaced. With rows -5 and
    // 12, adding 12 shrinks the list, so -5 stays; adding 13 removes nothing, so 13 may take the
    // place of -5.
    const qsizetype before = rows.size();
    removeId(rows, transaction.id);
    // Only a server row (id 0 or above) can confirm a pending entry; a new local entry must not
    // swallow another one.
    if (transaction.id >= 0 && rows.size() == before) {
        const auto pending = std::find_if(rows.begin(), rows.end(), [&](const Transaction& row) {
            return row.id < 0 && transaction.couldConfirm(row);
        });
        // One entry at most is removed, so two identical pending expenses need two server rows to
        // clear.
        if (pending != rows.end())
            rows.erase(pending);
    }
    rows.append(transaction);
    publishSorted(std::move(rows));
}

void TodayTransactionsNotifier::confirmPending(qint64 localId, const Transaction& transaction)
{
    QList<Transaction> rows = state().transactions;
    // Both ids go first: the server's row may already be listed through addTransaction, and would
    // otherwise show twice.
    removeId(rows, localId);
    removeId(rows, transaction.id);
    // A confirmed row dated another day is not added, yet its pending entry is gone all the same.
    if (isTodayTransaction(transaction))
        rows.append(transaction);
    publishSorted(std::move(rows));
}

void TodayTransactionsNotifier::updateTransaction(const Transaction& transaction)
{
    QList<Transaction> rows = state().transactions;
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const Transaction& row) { return row.id == transaction.id; });
    // Nothing is published for an unknown id, so lastUpdated does not move either.
    if (found == rows.end())
        return;
    *found = transaction;
    setState(changed(std::move(rows)));
}

void TodayTransactionsNotifier::removeTransaction(qint64 id)
{
    QList<Transaction> rows = state().transactions;
    removeId(rows, id);
    // Published even when no row had the id, which still clears the error and renews lastUpdated.
    setState(changed(std::move(rows)));
}

void TodayTransactionsNotifier::setFiles(qint64 id, const QList<TransactionFile>& files)
{
    QList<Transaction> rows = state().transactions;
    bool found = false;
    for (Transaction& row : rows) {
        if (row.id == id) {
            row = row.withFiles(files);
            found = true;
        }
    }
    if (!found)
        return;
    // Not built with changed(): attachments are no fresh load, so lastUpdated keeps its value and
    // hydrate stays possible if it was.
    TodayTransactionsState copy = state();
    copy.transactions = std::move(rows);
    copy.error.reset();
    setState(std::move(copy));
}

void TodayTransactionsNotifier::hydrate(QList<Transaction> transactions)
{
    // A set stamp means a load or an event came first; the older cached rows must not overwrite
    // it.
    if (state().lastUpdated)
        return;
    // lastUpdated is left unset, so a second hydrate may still replace the first.
    TodayTransactionsState copy = state();
    copy.transactions = std::move(transactions);
    copy.error.reset();
    setState(std::move(copy));
}

void TodayTransactionsNotifier::setLoading()
{
    // The rows stay in place while the load runs.
    TodayTransactionsState copy = state();
    copy.isLoading = true;
    copy.error.reset();
    setState(std::move(copy));
}

void TodayTransactionsNotifier::setError(QString error)
{
    // The rows and their stamp survive a failed load, so the last known list can stay shown beside
    // the error.
    TodayTransactionsState copy = state();
    copy.error = std::move(error);
    copy.isLoading = false;
    setState(std::move(copy));
}
