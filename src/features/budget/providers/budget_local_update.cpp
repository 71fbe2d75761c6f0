#include "features/budget/providers/budget_local_update.h"

#include "core/providers/provider_container.h"

namespace {
// No budget state is kept yet: nothing to update, nothing to refresh.
class NoBudgets final : public BudgetLocalUpdate {
  public:
    void applyExpense(qint64, const QDateTime&, qint64, double) override {}
    void refreshSoon() override {}
};
} // namespace

const Provider<std::shared_ptr<BudgetLocalUpdate>> budgetLocalUpdateProvider(
    [](Ref&) -> std::shared_ptr<BudgetLocalUpdate> { return std::make_shared<NoBudgets>(); });
