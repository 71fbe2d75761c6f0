#pragma once
// The budget statuses that home shows: filled from the status cache at a cold
// start (no update time then), and from the server by every status load.
#include "core/providers/provider_container.h"
#include "features/budget/models/budget_status.h"

#include <QDateTime>
#include <QList>
#include <optional>

struct BudgetStatusState {
    QList<BudgetStatus> budgets;
    bool isLoading = false; // no operation sets it
    // Of the last server load; none while only the cache filled it.
    std::optional<QDateTime> lastUpdated;
};

class BudgetStatusNotifier : public StateNotifier<BudgetStatusState> {
  public:
    BudgetStatusNotifier() : StateNotifier(BudgetStatusState{}) {}

    // The list, not loading, updated now.
    void setBudgets(QList<BudgetStatus> budgets);
    // The list changed here (an expense counted before the server did): the
    // update time stays, so a list that came only from the cache stays one
    // and the active budgets still fetch theirs.
    void applyLocal(QList<BudgetStatus> budgets);
    // The list from the cache, only while nothing was ever set; no update time.
    void hydrate(QList<BudgetStatus> budgets);
};

extern const NotifierProvider<BudgetStatusNotifier> budgetStatusProvider;
