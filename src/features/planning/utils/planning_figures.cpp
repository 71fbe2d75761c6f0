/*
 * Turns lists of budgets, goals and subscriptions into totals, orders and day counts. The three
 * summaries follow one path: gather the currency of each item, let summaryCurrency settle on one,
 * then total the items in it. No state is held between calls and the lists passed in are not
 * changed. The current time comes in as an argument, so one call uses a single moment throughout.
 * The sorts are stable: ties keep the order they came in.
 */
#include "features/planning/utils/planning_figures.h"

#include "features/budget/utils/budget_currency.h"

#include <algorithm>
#include <cmath>

namespace PlanningFigures {
namespace {
const QString kMga = QStringLiteral("MGA");
}

// The order counts when "MGA" is absent: EUR, USD gives EUR, while USD, EUR gives USD. USD, MGA
// gives MGA.
QString summaryCurrency(const QStringList& currencies)
{
    if (currencies.isEmpty() || currencies.contains(kMga))
        return kMga;
    return currencies.constFirst();
}

// The value must be finite and fit in 64 bits, since the cast is undefined otherwise. 2.5 gives 3
// and -2.5 gives -3.
qint64 roundWhole(double value)
{
    return static_cast<qint64>(std::round(value));
}

// A negative remainder lifts the result above the budget: 100 with -20 left gives 120.
double budgetSpent(const BudgetStatus& status)
{
    return status.budget.montant - status.montantRestant;
}

bool passes(const BudgetStatus& status, BudgetFilter filter)
{
    // estDepasse outranks estEnAlerte: a status with both set passes over and not alert. Each
    // status therefore passes exactly one of the three narrower filters.
    switch (filter) {
    case BudgetFilter::onTrack:
        return !status.estDepasse && !status.estEnAlerte;
    case BudgetFilter::alert:
        return status.estEnAlerte && !status.estDepasse;
    case BudgetFilter::over:
        return status.estDepasse;
    case BudgetFilter::all:
        break;
    }
    return true;
}

BudgetFigures budgetFigures(const QList<BudgetStatus>& statuses, const QList<Wallet>& wallets)
{
    BudgetFigures figures;
    QList<BudgetStatus> kept;
    for (const BudgetStatus& status : statuses) {
        if (status.budget.periode == BudgetPeriode::monthly)
            kept.append(status);
    }
    figures.monthly = !kept.isEmpty();
    // Without a monthly budget the sums cover every period, and figures.monthly, already false,
    // tells the caller so.
    if (kept.isEmpty())
        kept = statuses;
    QStringList currencies;
    for (const BudgetStatus& status : kept)
        currencies.append(budgetCurrency(status.budget, wallets));
    figures.currency = summaryCurrency(currencies);
    for (const BudgetStatus& status : kept) {
        // Budgets of 100 MGA and 50 EUR give a total of 100: the EUR one is left out, not
        // converted.
        if (budgetCurrency(status.budget, wallets) != figures.currency)
            continue;
        figures.total += status.budget.montant;
        figures.spent += budgetSpent(status);
    }
    // The counts run over all the statuses, not over kept, so an overspent budget that is not
    // monthly or is in another currency still counts here.
    for (const BudgetStatus& status : statuses) {
        if (status.estDepasse)
            ++figures.over;
        else if (status.estEnAlerte)
            ++figures.warning;
    }
    return figures;
}

QList<BudgetStatus> filteredBudgets(const QList<BudgetStatus>& statuses, BudgetFilter filter)
{
    QList<BudgetStatus> kept;
    for (const BudgetStatus& status : statuses) {
        if (passes(status, filter))
            kept.append(status);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const BudgetStatus& a, const BudgetStatus& b) {
        return a.pourcentageUtilise > b.pourcentageUtilise;
    });
    return kept;
}

QList<Budget> upcomingBudgets(const QList<Budget>& budgets, const QList<BudgetStatus>& statuses,
                              const QDateTime& now)
{
    QList<Budget> kept;
    for (const Budget& budget : budgets) {
        const bool current = std::any_of(statuses.begin(), statuses.end(), [&](const BudgetStatus& status) {
            return status.budget.id == budget.id;
        });
        // A budget whose id already has a status is dropped, as is one without a valid start,
        // which could not be compared with now.
        if (current || !budget.dateDebut.isValid())
            continue;
        const QDateTime start = budget.dateDebut.toLocalTime();
        const QDateTime end = budget.dateFin.toLocalTime();
        // An invalid end means no end date. A budget that starts exactly at now is not upcoming.
        if (start > now && (!end.isValid() || end >= now))
            kept.append(budget);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Budget& a, const Budget& b) { return a.dateDebut < b.dateDebut; });
    return kept;
}

std::optional<qint64> budgetDaysLeft(const QDateTime& end, const QDateTime& now)
{
    // An end 30 hours ahead gives 108000 / 86400 = 1, plus 1 makes 2. An end 2 hours past still
    // gives 1; from 24 hours past there is nothing to return.
    if (!end.isValid())
        return std::nullopt;
    // Truncated toward zero: an end 30 hours ago is day -1, 2 hours ago day 0.
    const qint64 days = now.secsTo(end) / 86400 + 1;
    if (days <= 0)
        return std::nullopt;
    return days;
}

GoalFigures goalFigures(const QList<Goal>& openGoals)
{
    QStringList currencies;
    for (const Goal& goal : openGoals)
        currencies.append(goal.devise);
    const QString currency = summaryCurrency(currencies);
    // The first value fills the GoalTotals base, the second the currency added to it.
    return {goalTotals(openGoals, currency), currency};
}

double monthlyFactor(SubscriptionCycle cycle)
{
    // Multiplies a charge per cycle into a charge per month: 10 a week is about 43.33, 120 a year
    // is 10.
    switch (cycle) {
    case SubscriptionCycle::weekly:
        return 52.0 / 12.0;
    case SubscriptionCycle::quarterly:
        return 1.0 / 3.0;
    case SubscriptionCycle::yearly:
        return 1.0 / 12.0;
    case SubscriptionCycle::monthly:
        break;
    }
    return 1.0;
}

QList<DetectedSubscription> runningSubscriptions(const QList<DetectedSubscription>& current)
{
    QList<DetectedSubscription> sorted = current;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DetectedSubscription& a, const DetectedSubscription& b) {
                         return a.daysUntil < b.daysUntil;
                     });
    return sorted;
}

SubscriptionFigures subscriptionFigures(const QList<DetectedSubscription>& running)
{
    SubscriptionFigures figures;
    QStringList currencies;
    for (const DetectedSubscription& subscription : running)
        currencies.append(subscription.devise);
    figures.currency = summaryCurrency(currencies);
    for (const DetectedSubscription& subscription : running) {
        if (subscription.devise != figures.currency)
            continue;
        // Only the estimate is scaled by the cycle, so 30 a quarter adds 10; spentThisYear is
        // added as it stands.
        figures.monthly += subscription.estimate * monthlyFactor(subscription.cycle);
        figures.paidThisYear += subscription.spentThisYear;
    }
    return figures;
}
} // namespace PlanningFigures
