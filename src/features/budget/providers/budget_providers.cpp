/*
 * Starts one request per budget list: each provider's callback hands the watched service to a
 * coroutine that awaits the answer. Nothing is caught here, so a failed request passes through to
 * the provider, whose value then carries the error.
 */
#include "features/budget/providers/budget_providers.h"

#include "features/budget/services/budget_api_service.h"

namespace {
// The frames keep the service alive while the request runs.
QCoro::Task<QList<Budget>> budgets(std::shared_ptr<BudgetApiService> service)
{
    co_return co_await service->getBudgets();
}

QCoro::Task<QList<BudgetStatus>> history(std::shared_ptr<BudgetApiService> service)
{
    co_return co_await service->getBudgetStatus(true);
}
} // namespace

const FutureProvider<QList<Budget>>
    budgetsProvider([](Ref& ref) { return budgets(ref.watch(budgetApiServiceProvider)); },
                    {.autoDispose = true});

const FutureProvider<QList<BudgetStatus>>
    budgetHistoryProvider([](Ref& ref) { return history(ref.watch(budgetApiServiceProvider)); },
                          {.autoDispose = true});
