/*
 * Turns budget events from the channel into a delayed reload. The provider ties the sync to the
 * channel; an event starts a timer, and its timeout fetches the statuses, hands them to home's
 * state and invalidates the two lists. Disposal stops the timer and makes a fetch in flight drop
 * its answer.
 */
#include "features/budget/providers/budget_live_sync.h"

#include "core/platform/crash_hooks.h"
#include "core/services/session_generation.h"
#include "features/budget/providers/active_budgets.h"
#include "features/budget/providers/budget_providers.h"
#include "features/budget/providers/budget_status_notifier.h"
#include "features/budget/services/budget_api_service.h"
#include "features/budget/services/budget_socket_service.h"

const Provider<std::shared_ptr<BudgetLiveSync>> budgetLiveSyncProvider([](Ref& ref) {
    auto sync = std::make_shared<BudgetLiveSync>(ref);
    // Watching keeps the channel up for as long as the live sync lives, and a
    // new channel (a new session) brings a new live sync.
    const std::shared_ptr<BudgetSocketService> channel = ref.watch(budgetSocketServiceProvider);
    // The handler holds the sync weakly, so the connection does not keep it alive.
    const QMetaObject::Connection events =
        QObject::connect(channel.get(), &BudgetSocketService::budgetEvent, channel.get(),
                         [weak = std::weak_ptr(sync)](const QString&) {
                             if (const auto live = weak.lock())
                                 live->refreshSoon();
                         });
    // Disconnecting comes first, so no later event reaches a disposed sync.
    ref.onDispose([sync, events] {
        QObject::disconnect(events);
        sync->dispose();
    });
    return sync;
});

BudgetLiveSync::BudgetLiveSync(Ref ref) : m_ref(std::move(ref))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelay);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { startDetached(refresh()); });
}

BudgetLiveSync::~BudgetLiveSync()
{
    dispose();
}

void BudgetLiveSync::refreshSoon()
{
    if (m_disposed)
        return;
    // Starting a running timer begins the delay anew, so a burst of events leads to one refresh, a
    // full kDelay after the last.
    m_timer.start();
}

void BudgetLiveSync::dispose()
{
    m_disposed = true;
    m_timer.stop();
}

QCoro::Task<void> BudgetLiveSync::refresh()
{
    if (m_disposed)
        co_return;
    const std::weak_ptr<int> alive = m_alive;
    const quint64 session = SessionGeneration::current();
    const auto stillMine = [&] {
        // The expiry is tested first: once the object is gone, m_disposed must not be read.
        return !alive.expired() && !m_disposed && SessionGeneration::isCurrent(session);
    };
    try {
        const auto service = m_ref.read(budgetApiServiceProvider);
        QList<BudgetStatus> statuses = co_await service->getBudgetStatus();
        if (!stillMine())
            co_return;
        m_ref.notifier(budgetStatusProvider)->setBudgets(std::move(statuses));
    } catch (...) {
        // Background refresh: what is shown stays.
    }
    // Asked again because a failed fetch arrives here without passing the check above.
    if (!stillMine())
        co_return;
    // Also after a failure, so that each list loads again when next watched.
    m_ref.invalidate(activeBudgetsProvider);
    m_ref.invalidate(budgetsProvider);
}
