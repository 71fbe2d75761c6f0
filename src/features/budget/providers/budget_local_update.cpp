#include "features/transactions/services/budget_local_update.h"

#include "core/providers/provider_container.h"
#include "features/budget/providers/active_budgets.h"
#include "features/budget/providers/budget_live_sync.h"
#include "features/budget/providers/budget_status_notifier.h"
#include "features/budget/utils/apply_expense_to_budgets.h"

#include <optional>

namespace {
struct LocalExpense {
    qint64 key = 0;
    qint64 categoryId = 0;
    QDateTime date;
    qint64 walletId = 0;
    double amount = 0;
};

// One list of statuses as the expenses counted here left it: the list they
// were counted on, and each of them, so that taking one back gives exactly
// the figures without it.
class LocalCount {
  public:
    // Makes this the count of `current`: kept when it shows that list, taken
    // from `other` when that one does (the active budgets take home's list),
    // else started on it afresh (the server's figures, or another session's).
    void settleOn(const QList<BudgetStatus>& current, const LocalCount& other)
    {
        if (shows(current))
            return;
        if (other.shows(current)) {
            *this = other;
            return;
        }
        m_base = current;
        m_expenses.clear();
        m_shown = current;
    }

    const QList<BudgetStatus>& with(const LocalExpense& expense)
    {
        m_expenses.append(expense);
        return remember();
    }

    // The list without the expense `key`; nothing when it does not hold it.
    std::optional<QList<BudgetStatus>> without(qint64 key)
    {
        const qsizetype removed =
            m_expenses.removeIf([key](const LocalExpense& expense) { return expense.key == key; });
        if (removed == 0)
            return std::nullopt;
        return remember();
    }

  private:
    bool shows(const QList<BudgetStatus>& list) const { return m_shown && *m_shown == list; }

    const QList<BudgetStatus>& remember()
    {
        QList<BudgetStatus> list = m_base;
        for (const LocalExpense& e : m_expenses)
            list = applyExpenseToBudgets(list, e.categoryId, e.date, e.walletId, e.amount);
        m_shown = std::move(list);
        return *m_shown;
    }

    QList<BudgetStatus> m_base;
    QList<LocalExpense> m_expenses;
    std::optional<QList<BudgetStatus>> m_shown;
};

// Home's budget statuses and the active budgets take the expense at once;
// the live sync brings the server's figures once it has counted it. An
// expense whose create failed is taken back from both.
class BudgetStateUpdate final : public BudgetLocalUpdate {
  public:
    void applyExpense(qint64 key, qint64 categoryId, const QDateTime& date, qint64 walletId,
                      double amount) override
    {
        if (!(amount > 0))
            return;
        const LocalExpense expense{key, categoryId, date, walletId, amount};
        const auto [home, active] = settle();
        if (!home->state().budgets.isEmpty())
            home->applyLocal(m_home.with(expense));
        // Budgets never loaded are not loaded for this: they fetch when first shown.
        if (active)
            active->applyLocal([&](const QList<BudgetStatus>&) { return m_active.with(expense); });
    }

    void withdrawExpense(qint64 key) override
    {
        const auto [home, active] = settle();
        if (active && active->state().budgets) {
            if (std::optional<QList<BudgetStatus>> taken = m_active.without(key))
                active->applyLocal([&](const QList<BudgetStatus>&) { return *taken; });
        }
        if (std::optional<QList<BudgetStatus>> taken = m_home.without(key))
            home->applyLocal(*std::move(taken));
    }

    void refreshSoon() override { ProviderContainer::current().read(budgetLiveSyncProvider)->refreshSoon(); }

  private:
    // Both counts made those of the lists shown now, before either changes.
    std::pair<std::shared_ptr<BudgetStatusNotifier>, std::shared_ptr<ActiveBudgets>> settle()
    {
        auto& container = ProviderContainer::current();
        const auto home = container.notifier(budgetStatusProvider);
        const auto active =
            container.exists(activeBudgetsProvider) ? container.notifier(activeBudgetsProvider) : nullptr;
        m_home.settleOn(home->state().budgets, m_active);
        if (active && active->state().budgets)
            m_active.settleOn(*active->state().budgets, m_home);
        return {home, active};
    }

    LocalCount m_home;
    LocalCount m_active;
};
} // namespace

const Provider<std::shared_ptr<BudgetLocalUpdate>> budgetLocalUpdateProvider(
    [](Ref&) -> std::shared_ptr<BudgetLocalUpdate> { return std::make_shared<BudgetStateUpdate>(); });
