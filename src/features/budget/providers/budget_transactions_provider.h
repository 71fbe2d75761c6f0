#pragma once
// The transactions and planned operations of one budget, loaded when a view
// first shows that budget and released when none does any more.
#include "core/providers/provider_container.h"
#include "features/budget/models/budget_transactions.h"

extern const ProviderFamily<FutureProvider<BudgetTransactions>, qint64> budgetTransactionsProvider;
