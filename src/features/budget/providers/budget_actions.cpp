/*
 * Runs the user's budget requests through the API service. Create, update and delete share one
 * wrapper that sets the state to loading, awaits the request, then records success or the error.
 * The tracking request bypasses that wrapper and makes the two lists reload instead.
 */
#include "features/budget/providers/budget_actions.h"

#include "features/budget/providers/active_budgets.h"
#include "features/budget/providers/budget_providers.h"
#include "features/budget/services/budget_api_service.h"

const NotifierProvider<BudgetActions>
    budgetActionsProvider([](Ref& ref) { return std::make_shared<BudgetActions>(ref); },
                          {.autoDispose = true});

template <typename T> QCoro::Task<T> BudgetActions::tracked(QCoro::Task<T> task)
{
    setState(AsyncValue<std::monostate>::loading());
    // The provider is disposed of when unused, so this notifier may be gone once the await
    // returns. The guard, taken beforehand, tells whether the state may still be touched.
    const LifetimeGuard alive = lifetime();
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            if (alive)
                setState(AsyncValue<std::monostate>::fromValue({}));
        } else {
            T result = co_await std::move(task);
            if (alive)
                setState(AsyncValue<std::monostate>::fromValue({}));
            // The caller gets the result even when the notifier is gone.
            co_return result;
        }
    } catch (...) {
        if (alive)
            setState(AsyncValue<std::monostate>::fromError(std::current_exception()));
        // Thrown again so that the caller does not take a failed request for a finished one.
        throw;
    }
}

QCoro::Task<Budget> BudgetActions::createBudget(CreateBudgetDto dto)
{
    const auto service = m_ref.read(budgetApiServiceProvider);
    co_return co_await tracked(service->createBudget(std::move(dto)));
}

QCoro::Task<Budget> BudgetActions::updateBudget(QString id, CreateBudgetDto dto)
{
    const auto service = m_ref.read(budgetApiServiceProvider);
    co_return co_await tracked(service->updateBudget(std::move(id), std::move(dto)));
}

QCoro::Task<void> BudgetActions::deleteBudget(QString id)
{
    const auto service = m_ref.read(budgetApiServiceProvider);
    co_await tracked(service->deleteBudget(std::move(id)));
}

QCoro::Task<void> BudgetActions::updateBudgetTracking()
{
    // A failure changes nothing and goes to the caller, which says so.
    const auto service = m_ref.read(budgetApiServiceProvider);
    // Awaited first: a failure leaves by exception and neither list is invalidated.
    co_await service->updateBudgetTracking();
    m_ref.invalidate(budgetsProvider);
    m_ref.invalidate(activeBudgetsProvider);
}
