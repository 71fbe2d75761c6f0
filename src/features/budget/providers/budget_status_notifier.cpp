/*
 * Replaces the whole budget state at each change; lastUpdated tells its source: setBudgets stamps
 * it, applyLocal carries it over, hydrate leaves it empty and does nothing once it is set.
 */
#include "features/budget/providers/budget_status_notifier.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"

const NotifierProvider<BudgetStatusNotifier> budgetStatusProvider;

namespace {
QDateTime now()
{
    // Without a platform clock the system time serves.
    const auto& clock = Platform::current().clock;
    return clock ? clock->now() : QDateTime::currentDateTime();
}
} // namespace

void BudgetStatusNotifier::setBudgets(QList<BudgetStatus> budgets)
{
    setState({std::move(budgets), false, now()});
}

void BudgetStatusNotifier::applyLocal(QList<BudgetStatus> budgets)
{
    setState({std::move(budgets), false, state().lastUpdated});
}

void BudgetStatusNotifier::hydrate(QList<BudgetStatus> budgets)
{
    if (state().lastUpdated)
        return;
    setState({std::move(budgets), false, std::nullopt});
}
