/*
 * Keeps the goals state in step with the server through coroutines that may outlive the session or
 * the notifier itself. Each one notes the lifetime and session before it first waits, and checks
 * both before it touches a member again. ensureLoaded decides whether a fetch is due, refresh
 * joins or starts a shared run, and doRefresh writes the result. Mutations wait for the server,
 * then patch the list and drop the analyses that depend on it. Wallet changes come in through
 * walletsUpdated and end in a delayed refresh.
 */
#include "features/goals/providers/goals_notifier.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_generation.h"
#include "features/goals/models/goal_fields.h"
#include "features/goals/providers/goals_providers.h"
#include "features/wallets/providers/wallets_notifier.h"

#include <QCoro/QCoroSignal>
#include <QStringList>
#include <QTimer>

namespace {
// Fetch times are both stamped and compared with this clock, so ages stay consistent when the
// platform supplies its own.
QDateTime now()
{
    if (const auto& clock = Platform::current().clock)
        return clock->now();
    return QDateTime::currentDateTime();
}
} // namespace

GoalsNotifier::GoalsNotifier(std::shared_ptr<GoalApiService> api, Ref ref)
    : StateNotifier(GoalsState{}), m_api(std::move(api)), m_ref(std::move(ref)),
      m_debounce(std::make_unique<QTimer>())
{
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(kWalletDebounce);
    // The timer belongs to the notifier and is destroyed with it, so the captured pointer cannot
    // outlive its object.
    QObject::connect(m_debounce.get(), &QTimer::timeout, [this] {
        if (!m_alive)
            return;
        [[maybe_unused]] auto detached = refresh();
        invalidateGoalAnalyses(m_ref);
    });
}

// Defined here because the header only forward-declares QTimer, and unique_ptr needs the complete
// type to delete it.
GoalsNotifier::~GoalsNotifier() = default;

bool GoalsNotifier::stillFor(quint64 session) const
{
    return m_alive && SessionGeneration::isCurrent(session);
}

QCoro::Task<void> GoalsNotifier::ensureLoaded(std::chrono::milliseconds maxAge)
{
    const LifetimeGuard alive = lifetime();
    const quint64 session = SessionGeneration::current();
    const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
    // The guard comes first: if the notifier is gone, stillFor would read a destroyed object.
    if (!(alive && stillFor(session)) || !userId)
        co_return;
    if (m_userId == userId) {
        const std::optional<QDateTime>& fetched = state().lastFetched;
        // With the default of 120000 ms, goals fetched 90 s ago are kept and goals fetched 121 s
        // ago are fetched again.
        if (fetched && fetched->msecsTo(now()) <= maxAge.count())
            co_return;
    } else {
        m_userId = userId;
        setState(GoalsState{});
        std::optional<QList<Goal>> cached = GoalApiService::cachedGoals(*userId);
        // Cached goals leave lastFetched unset, so they can be shown at once but never pass for
        // fresh.
        if (cached && !state().lastFetched)
            setState(state().copyWith({.goals = std::move(*cached), .hasLoaded = true}));
    }
    co_await refresh();
}

QCoro::Task<void> GoalsNotifier::refresh()
{
    // The local pointer keeps the run alive for this waiter after runRefresh has cleared
    // m_running.
    std::shared_ptr<GoalsRefreshRun> run = m_running;
    if (!run) {
        run = std::make_shared<GoalsRefreshRun>();
        // Stored before the run starts, because a QCoro task runs at once up to its first
        // suspension and may even finish there. In that case done is already true and the wait
        // below is skipped; the signal has passed and would not come again.
        m_running = run;
        [[maybe_unused]] auto detached = runRefresh(run);
    }
    if (!run->done)
        co_await qCoro(run.get(), &GoalsRefreshRun::finished);
}

QCoro::Task<void> GoalsNotifier::runRefresh(std::shared_ptr<GoalsRefreshRun> run)
{
    const LifetimeGuard alive = lifetime();
    try {
        co_await doRefresh();
    } catch (...) {
        // doRefresh keeps its failures in the state; nothing else may escape.
    }
    // Waiters are woken last. With done set and m_running cleared, one that calls refresh again
    // starts a new fetch instead of joining the finished run.
    run->done = true;
    if (alive && m_running == run)
        m_running.reset();
    emit run->finished();
}

QCoro::Task<void> GoalsNotifier::doRefresh()
{
    const LifetimeGuard alive = lifetime();
    const quint64 session = SessionGeneration::current();
    const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
    if (!(alive && stillFor(session)) || !userId)
        co_return;
    // Goals of the previous user are cleared before the request, so a failed fetch cannot leave
    // them on show for the new one.
    if (m_userId && m_userId != userId)
        setState(GoalsState{});
    m_userId = userId;
    setState(state().copyWith({.isRefreshing = true}));

    // The local copy keeps the service alive during the request even if the notifier is destroyed
    // meanwhile.
    const std::shared_ptr<GoalApiService> api = m_api;
    std::optional<QList<Goal>> goals;
    std::exception_ptr failure;
    try {
        goals = co_await api->getGoals(*userId);
    } catch (...) {
        failure = std::current_exception();
    }
    // ensureLoaded may have taken another user's id during the request; this answer then belongs
    // to nobody on show.
    if (!(alive && stillFor(session)) || m_userId != userId)
        co_return;
    if (goals) {
        setState(state().copyWith({.goals = std::move(*goals),
                                   .hasLoaded = true,
                                   .isRefreshing = false,
                                   .lastFetched = now(),
                                   .clearError = true}));
    } else {
        // lastFetched keeps the time of the last success, so a failure does not make old goals
        // look fresh.
        setState(state().copyWith({.hasLoaded = true, .isRefreshing = false, .error = failure}));
    }
}

// Replaces the goal with the same id in place, or appends it, and leaves lastFetched alone since
// one answer does not renew the whole list.
void GoalsNotifier::upsert(const Goal& goal)
{
    QList<Goal> goals = state().goals;
    const auto found =
        std::find_if(goals.begin(), goals.end(), [&](const Goal& g) { return g.id == goal.id; });
    if (found != goals.end())
        *found = goal;
    else
        goals.append(goal);
    setState(state().copyWith({.goals = std::move(goals), .hasLoaded = true}));
}

QCoro::Task<Goal> GoalsNotifier::create(NewGoal goal)
{
    const LifetimeGuard alive = lifetime();
    const quint64 session = SessionGeneration::current();
    const std::shared_ptr<GoalApiService> api = m_api;
    // A failure leaves the coroutine here, with the state still untouched.
    Goal created = co_await api->createGoal(std::move(goal));
    if (alive && stillFor(session)) {
        upsert(created);
        invalidateGoalAnalyses(m_ref, {.availability = false, .plans = true, .movements = false});
    }
    co_return created;
}

QCoro::Task<Goal> GoalsNotifier::updateGoal(qint64 goalId, GoalChanges changes)
{
    const LifetimeGuard alive = lifetime();
    const quint64 session = SessionGeneration::current();
    const std::shared_ptr<GoalApiService> api = m_api;
    Goal updated = co_await api->updateGoal(goalId, std::move(changes));
    if (alive && stillFor(session)) {
        upsert(updated);
        invalidateGoalAnalyses(m_ref);
    }
    co_return updated;
}

QCoro::Task<Goal> GoalsNotifier::allocate(qint64 goalId, qint64 walletId, double amount,
                                          std::optional<QString> note)
{
    const LifetimeGuard alive = lifetime();
    const quint64 session = SessionGeneration::current();
    const std::shared_ptr<GoalApiService> api = m_api;
    Goal updated = co_await api->allocate(goalId, walletId, amount, std::move(note));
    if (alive && stillFor(session)) {
        upsert(updated);
        invalidateGoalAnalyses(m_ref);
    }
    co_return updated;
}

QCoro::Task<Goal> GoalsNotifier::archive(qint64 goalId)
{
    return updateGoal(goalId, {.status = GoalStatus::Archived});
}

QCoro::Task<Goal> GoalsNotifier::reactivate(qint64 goalId)
{
    return updateGoal(goalId, {.status = GoalStatus::Active});
}

QCoro::Task<void> GoalsNotifier::deleteGoal(qint64 goalId)
{
    const LifetimeGuard alive = lifetime();
    const quint64 session = SessionGeneration::current();
    const std::shared_ptr<GoalApiService> api = m_api;
    co_await api->deleteGoal(goalId);
    if (alive && stillFor(session)) {
        // Read after the wait, so changes made to the list during the request are kept.
        QList<Goal> goals = state().goals;
        goals.removeIf([goalId](const Goal& goal) { return goal.id == goalId; });
        setState(state().copyWith({.goals = std::move(goals)}));
        invalidateGoalAnalyses(m_ref);
    }
}

void GoalsNotifier::onWalletsChanged()
{
    // Before the first successful fetch there is nothing to bring up to date.
    if (!m_alive || !state().lastFetched)
        return;
    m_debounce->start(); // restarts a pending one
}

void GoalsNotifier::walletsUpdated(const WalletsState& wallets)
{
    QString signature = balanceSignature(wallets);
    if (signature == m_signature)
        return;
    // Remembered even when onWalletsChanged ignores the change, so the same balances do not count
    // as new later.
    m_signature = std::move(signature);
    onWalletsChanged();
}

QString GoalsNotifier::balanceSignature(const WalletsState& wallets)
{
    QStringList entries;
    entries.reserve(wallets.wallets.size());
    for (const Wallet& wallet : wallets.wallets)
        entries.append(QString::number(wallet.id) + QLatin1Char(':') +
                       GoalFields::doubleText(wallet.montant));
    return entries.join(QLatin1Char(','));
}

void GoalsNotifier::dispose()
{
    // Stopping the timer cancels a pending refresh; clearing the flag makes stillFor fail for
    // requests still under way.
    m_debounce->stop();
    m_alive = false;
}
