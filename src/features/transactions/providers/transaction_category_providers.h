#pragma once
// The category lists of the forms and the category screens, each asked of the
// server once per life and dropped when nobody watches.
#include "core/providers/provider.h"
#include "features/transactions/models/transaction_category.h"

#include <QList>

// Every category, without a type filter.
extern const FutureProvider<QList<TransactionCategory>> transactionCategoriesProvider;
extern const FutureProvider<QList<TransactionCategory>> expenseCategoriesProvider;
extern const FutureProvider<QList<TransactionCategory>> incomeCategoriesProvider;
