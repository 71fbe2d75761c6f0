#include "features/budget/providers/active_budgets.h"

#include "core/platform/crash_hooks.h"
#include "core/services/session_generation.h"
#include "core/services/session_resets.h"
#include "features/budget/providers/budget_live_sync.h"
#include "features/budget/providers/budget_providers.h"
#include "features/budget/providers/budget_status_notifier.h"
#include "features/budget/services/budget_api_service.h"
#include "features/budget/services/budget_socket_service.h"
#include "features/transactions/services/budget_local_update.h"

namespace {
// The notifier outlives the invalidations of its provider; a session change
// replaces it, so that nothing of the previous user's list is kept.
const Provider<std::shared_ptr<ActiveBudgets>> activeBudgetsNotifier([](Ref&) {
    return std::make_shared<ActiveBudgets>();
});

[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("budgets"), [] {
        auto& container = ProviderContainer::current();
        container.invalidate(activeBudgetsNotifier);
        container.invalidate(budgetStatusProvider);
        container.invalidate(budgetsProvider);
        container.invalidate(budgetHistoryProvider);
        // It keeps the expenses it counted, with the lists they were counted on.
        container.invalidate(budgetLocalUpdateProvider);
        // The channel goes with the session: closed, and a fresh one for the next.
        container.invalidate(budgetSocketServiceProvider);
        // The active budgets watch the live sync: they are built again (or
        // released) with it, on the fresh notifier, from the reset home state.
        container.invalidate(budgetLiveSyncProvider);
    });
    return true;
}();
} // namespace

const NotifierProvider<ActiveBudgets> activeBudgetsProvider([](Ref& ref) {
    auto notifier = ref.read(activeBudgetsNotifier);
    notifier->build(ref);
    return notifier;
});

QString ActiveBudgetsState::errorMessage() const
{
    return AsyncValue<std::monostate>::fromError(error).errorMessage();
}

void ActiveBudgets::build(Ref& ref)
{
    const quint64 build = ++m_builds;
    ref.watch(budgetApiServiceProvider);
    ref.watch(budgetLiveSyncProvider);
    if (std::exchange(m_firstBuildPending, false)) {
        // Home's list counts only when the server gave it in this run, not the cache.
        const BudgetStatusState home = ref.read(budgetStatusProvider);
        if (!home.budgets.isEmpty() && home.lastUpdated) {
            setState({home.budgets, false, nullptr});
            return;
        }
    }
    setState({state().budgets, true, nullptr});
    startDetached(fetch(ref, build, SessionGeneration::current()));
}

QCoro::Task<void> ActiveBudgets::fetch(Ref ref, quint64 build, quint64 session)
{
    const LifetimeGuard alive = lifetime();
    const auto current = [&] { return alive && build == m_builds && SessionGeneration::isCurrent(session); };
    try {
        const auto service = ref.read(budgetApiServiceProvider);
        QList<BudgetStatus> statuses = co_await service->getBudgetStatus();
        if (!current())
            co_return;
        ref.notifier(budgetStatusProvider)->setBudgets(statuses);
        setState({std::move(statuses), false, nullptr});
    } catch (...) {
        if (!current())
            co_return;
        // Offline before any answer of this run: the statuses kept on this
        // computer (home's cache) are shown, with the error beside them.
        std::optional<QList<BudgetStatus>> shown = state().budgets;
        if (!shown) {
            const BudgetStatusState home = ref.read(budgetStatusProvider);
            if (!home.budgets.isEmpty())
                shown = home.budgets;
        }
        setState({std::move(shown), false, std::current_exception()});
    }
}

void ActiveBudgets::applyLocal(const Update& update)
{
    if (!state().budgets)
        return;
    // A list kept after a failed fetch stays marked so: the screens still
    // say it is offline and fetch again once the server answers.
    setState({update(*state().budgets), false, state().error});
}
