#include "features/transactions/services/budget_local_update.h"

#include "core/providers/provider_container.h"
#include "features/budget/providers/active_budgets.h"
#include "features/budget/providers/budget_live_sync.h"
#include "features/budget/providers/budget_status_notifier.h"
#include "features/budget/utils/apply_expense_to_budgets.h"

namespace {
// Home's budget statuses and the active budgets take the expense at once;
// the live sync brings the server's figures once it has counted it.
class BudgetStateUpdate final : public BudgetLocalUpdate {
  public:
    void applyExpense(qint64 categoryId, const QDateTime& date, qint64 walletId, double amount) override
    {
        const auto update = [=](const QList<BudgetStatus>& statuses) {
            return applyExpenseToBudgets(statuses, categoryId, date, walletId, amount);
        };
        auto& container = ProviderContainer::current();
        const auto home = container.notifier(budgetStatusProvider);
        if (!home->state().budgets.isEmpty())
            home->applyLocal(update(home->state().budgets));
        // Budgets never loaded are not loaded for this: they fetch when first shown.
        if (container.exists(activeBudgetsProvider))
            container.notifier(activeBudgetsProvider)->applyLocal(update);
    }

    void refreshSoon() override { ProviderContainer::current().read(budgetLiveSyncProvider)->refreshSoon(); }
};
} // namespace

const Provider<std::shared_ptr<BudgetLocalUpdate>> budgetLocalUpdateProvider(
    [](Ref&) -> std::shared_ptr<BudgetLocalUpdate> { return std::make_shared<BudgetStateUpdate>(); });
