#pragma once
// The budget lists read from the server, each loaded when first watched and
// released when nothing watches it any more.
//   budgetsProvider        the user's budgets
//   budgetHistoryProvider  every budget status, expired ones included (no cache write)
#include "core/providers/provider_container.h"
#include "features/budget/models/budget.h"
#include "features/budget/models/budget_status.h"

#include <QList>

extern const FutureProvider<QList<Budget>> budgetsProvider;
extern const FutureProvider<QList<BudgetStatus>> budgetHistoryProvider;
