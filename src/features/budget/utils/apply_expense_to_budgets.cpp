/*
 * Adds an expense to budget statuses locally. The expense's day is worked out once, covers tests
 * every status against category, wallet and period, and withSpent recalculates the matching
 * copies; the others pass through, so length and order stay the same.
 */
#include "features/budget/utils/apply_expense_to_budgets.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"

namespace {
constexpr double kDefaultAlertPercentage = 80;

QDate localDay(const QDateTime& date)
{
    if (const auto& clock = Platform::current().clock)
        return date.toTimeZone(clock->timeZone()).date();
    return date.toLocalTime().date();
}

bool covers(const Budget& budget, qint64 categoryId, qint64 walletId, const QDate& day)
{
    if (budget.categoryId != categoryId)
        return false;
    if (!budget.trackedWalletIds().contains(walletId))
        return false;
    const QDate first = budget.dateDebut.toUTC().date();
    const QDate last = budget.dateFin.toUTC().date();
    return day >= first && day <= last;
}

BudgetStatus withSpent(BudgetStatus status, double amount)
{
    const double montant = status.budget.montant;
    // From the remaining amount, not the percentage: the server rounds the latter.
    const double spent = montant - status.montantRestant + amount;
    status.pourcentageUtilise = montant > 0 ? spent / montant * 100 : 0;
    status.montantRestant = montant - spent;
    // Strictly above: spending exactly the whole budget is not an overrun.
    status.estDepasse = spent > montant;
    const double threshold = status.budget.alertePercentage
                                 ? static_cast<double>(*status.budget.alertePercentage)
                                 : kDefaultAlertPercentage;
    status.estEnAlerte = status.pourcentageUtilise >= threshold;
    return status;
}
} // namespace

QList<BudgetStatus> applyExpenseToBudgets(const QList<BudgetStatus>& statuses, qint64 categoryId,
                                          const QDateTime& date, qint64 walletId, double amount)
{
    // Written as a negation so that NaN, which fails every comparison, also leaves the list alone.
    if (!(amount > 0))
        return statuses;
    const QDate day = localDay(date);
    QList<BudgetStatus> updated;
    updated.reserve(statuses.size());
    for (const BudgetStatus& status : statuses)
        updated.append(covers(status.budget, categoryId, walletId, day) ? withSpent(status, amount) : status);
    return updated;
}
