#pragma once
// The statuses of the active budgets, kept for the whole session and updated
// at once when the user records an expense. Each invalidation builds the
// state again on the same notifier: the first build may take home's freshly
// loaded list, every later one fetches. While a build fetches, and after it
// failed, the previous list stays held.
#include "core/providers/provider_container.h"
#include "features/budget/models/budget_status.h"

#include <QList>
#include <exception>
#include <functional>
#include <optional>

struct ActiveBudgetsState {
    std::optional<QList<BudgetStatus>> budgets; // the last list, if any
    bool isLoading = true;
    std::exception_ptr error; // of the last build, with the list it kept

    bool hasValue() const { return budgets.has_value(); }
    bool hasError() const { return static_cast<bool>(error); }
    QString errorMessage() const;
};

class ActiveBudgets : public StateNotifier<ActiveBudgetsState> {
  public:
    using Update = std::function<QList<BudgetStatus>(const QList<BudgetStatus>&)>;

    ActiveBudgets() : StateNotifier(ActiveBudgetsState{}) {}

    // Run by the provider at its creation and after each invalidation.
    void build(Ref& ref);
    // The held list through `update`, with the error of the fetch that kept
    // it, if any; nothing while no list is held. A build in flight is not
    // cancelled: its answer replaces the result.
    void applyLocal(const Update& update);

  private:
    QCoro::Task<void> fetch(Ref ref, quint64 build, quint64 session);

    bool m_firstBuildPending = true;
    quint64 m_builds = 0;
};

extern const NotifierProvider<ActiveBudgets> activeBudgetsProvider;
