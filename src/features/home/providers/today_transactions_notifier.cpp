/*
 * Maintains the list of today's transactions. Each change copies the current rows, edits the copy
 * and sets it as a new state; additions and replacements go through publish(), which restores the
 * date order. Local entries carry negative ids until a server row takes their place, either by
 * explicit id in confirmPending() or by matching in addTransaction().
 */
#include "features/home/providers/today_transactions_notifier.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/services/session_resets.h"

#include <algorithm>

const NotifierProvider<TodayTransactionsNotifier> todayTransactionsProvider;

namespace {
// Nothing of a finished session stays shown.
[[maybe_unused]] const bool kRegistered = [] {
    // The container is looked up when the reset runs, not during static initialisation.
    SessionResets::add(QStringLiteral("today's transactions"),
                       [] { ProviderContainer::current().invalidate(todayTransactionsProvider); });
    return true;
}();
} // namespace

namespace {
QDateTime nowInZone()
{
    if (const auto& clock = Platform::current().clock)
        return clock->now().toTimeZone(clock->timeZone());
    return QDateTime::currentDateTime();
}

void removeId(QList<Transaction>& rows, qint64 id)
{
    rows.removeIf([id](const Transaction& row) { return row.id == id; });
}
} // namespace

bool isTodayTransaction(const Transaction& transaction)
{
    const QDateTime now = nowInZone();
    const QDateTime midnight(now.date(), QTime(0, 0), now.timeZone());
    // Fixed 24 h on purpose: a row at the next midnight is not today.
    const QDateTime next = midnight.addSecs(24 * 3600);
    const QDateTime when = transaction.dateTransaction;
    return when > midnight && when < next;
}

void TodayTransactionsNotifier::publish(QList<Transaction> transactions)
{
    // Stable, so rows with equal dates keep their relative order and do not swap places between
    // updates.
    std::stable_sort(
        transactions.begin(), transactions.end(),
        [](const Transaction& a, const Transaction& b) { return a.dateTransaction > b.dateTransaction; });
    setState({std::move(transactions), nowInZone()});
}

void TodayTransactionsNotifier::addTransaction(const Transaction& transaction)
{
    QList<Transaction> rows = state().transactions;
    const qsizetype before = rows.size();
    removeId(rows, transaction.id);
    // Only a server row whose id was not listed may use up a pending entry. If row 12 arrives
    // twice, the first arrival replaces its match, say -3, and the second merely replaces row 12,
    // leaving another similar pending entry alone.
    if (transaction.id >= 0 && rows.size() == before) {
        const auto pending = std::find_if(rows.begin(), rows.end(), [&](const Transaction& row) {
            return row.id < 0 && transaction.couldConfirm(row);
        });
        if (pending != rows.end())
            rows.erase(pending);
    }
    rows.append(transaction);
    publish(std::move(rows));
}

void TodayTransactionsNotifier::confirmPending(qint64 localId, const Transaction& transaction)
{
    QList<Transaction> rows = state().transactions;
    removeId(rows, localId);
    // The server row may already be listed under its own id; without this it would appear twice.
    removeId(rows, transaction.id);
    if (isTodayTransaction(transaction))
        rows.append(transaction);
    publish(std::move(rows));
}

void TodayTransactionsNotifier::removeTransaction(qint64 id)
{
    QList<Transaction> rows = state().transactions;
    removeId(rows, id);
    // Removal cannot disturb the order, so no sort is needed.
    setState({std::move(rows), nowInZone()});
}

void TodayTransactionsNotifier::setFiles(qint64 id, const QList<TransactionFile>& files)
{
    QList<Transaction> rows = state().transactions;
    bool changed = false;
    for (Transaction& row : rows) {
        if (row.id == id) {
            row = row.withFiles(files);
            changed = true;
        }
    }
    // The old timestamp is kept: a change of attachments does not count as an update of the list.
    if (changed)
        setState({std::move(rows), state().lastUpdated});
}

void TodayTransactionsNotifier::setTransactions(QList<Transaction> transactions)
{
    publish(std::move(transactions));
}
