#pragma once
// The recurring-operations client of the container, and the user's rules as
// an asynchronous value that the lists watch; invalidate it after a change.
#include "core/providers/provider_container.h"
#include "features/transactions/services/recurring_transaction_service.h"

#include <memory>

extern const Provider<std::shared_ptr<RecurringTransactionService>> recurringTransactionServiceProvider;
// Auto-disposed: dropped when nobody watches it, reloaded on the next watch.
extern const FutureProvider<QList<RecurringTransaction>> recurringTransactionsProvider;
