/*
 * Makes the recurring-operations service and loads the user's rules through it. The list provider
 * only reads the service provider, and a failed request leaves the coroutine as its exception.
 */
#include "features/transactions/providers/recurring_transaction_providers.h"

const Provider<std::shared_ptr<RecurringTransactionService>> recurringTransactionServiceProvider([](Ref&) {
    return std::make_shared<RecurringTransactionService>();
});

const FutureProvider<QList<RecurringTransaction>> recurringTransactionsProvider(
    [](Ref& ref) -> QCoro::Task<QList<RecurringTransaction>> {
        // The frame keeps the service alive while the request runs.
        const auto service = ref.read(recurringTransactionServiceProvider);
        co_return co_await service->getAll();
    },
    {.autoDispose = true});
