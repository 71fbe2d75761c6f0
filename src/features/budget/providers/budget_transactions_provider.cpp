#include "features/budget/providers/budget_transactions_provider.h"

#include "features/budget/services/budget_api_service.h"

namespace {
// The frame keeps the service alive while the request runs.
QCoro::Task<BudgetTransactions> load(std::shared_ptr<BudgetApiService> service, qint64 budgetId)
{
    co_return co_await service->getBudgetTransactions(budgetId);
}
} // namespace

const ProviderFamily<FutureProvider<BudgetTransactions>, qint64> budgetTransactionsProvider(
    [](Ref& ref, const qint64& budgetId) { return load(ref.watch(budgetApiServiceProvider), budgetId); },
    {.autoDispose = true});
