#pragma once
// The budget changes the user asks for. The state tells how the last one went:
// done (no value) when idle or after a success, loading while one runs, or its
// error. Create, update and delete invalidate nothing: the wizard and the live
// refresh reload what they show.
#include "core/providers/provider_container.h"
#include "features/budget/models/budget.h"
#include "features/budget/models/create_budget_dto.h"

#include <QCoro/QCoroTask>
#include <variant>

class BudgetActions : public StateNotifier<AsyncValue<std::monostate>> {
  public:
    explicit BudgetActions(Ref ref)
        : StateNotifier(AsyncValue<std::monostate>::fromValue({})), m_ref(std::move(ref))
    {
    }

    // Each records a failure in the state and throws it again.
    QCoro::Task<Budget> createBudget(CreateBudgetDto dto);
    // `id` is the budget's id as decimal text.
    QCoro::Task<Budget> updateBudget(QString id, CreateBudgetDto dto);
    QCoro::Task<void> deleteBudget(QString id);
    // Asks the server to count again; on success both budget lists load again.
    // A failure changes nothing and is thrown (the state does not record it).
    QCoro::Task<void> updateBudgetTracking();

  private:
    // Loading while `task` runs, then done or its error (thrown again).
    template <typename T> QCoro::Task<T> tracked(QCoro::Task<T> task);

    Ref m_ref;
};

extern const NotifierProvider<BudgetActions> budgetActionsProvider;
