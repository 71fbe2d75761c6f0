#pragma once
// The sums and orders the desktop planning views show over budgets, goals and
// subscriptions. Summary figures never convert: they keep one currency ("MGA"
// when it occurs, else the first one met) and add only the items in it.
#include "features/budget/models/budget.h"
#include "features/budget/models/budget_status.h"
#include "features/goals/models/goal.h"
#include "features/goals/utils/goal_totals.h"
#include "features/subscriptions/models/detected_subscription.h"
#include "features/wallets/models/wallet.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace PlanningFigures {
// "MGA" when there is none or one of them is "MGA", else the first.
QString summaryCurrency(const QStringList& currencies);
// Nearest whole number, halves away from zero.
qint64 roundWhole(double value);

double budgetSpent(const BudgetStatus& status);

enum class BudgetFilter { all, onTrack, alert, over };
bool passes(const BudgetStatus& status, BudgetFilter filter);

struct BudgetFigures {
    bool monthly = false; // the sums cover the monthly budgets only
    QString currency;
    double total = 0;
    double spent = 0;
    int over = 0;
    int warning = 0;
};
// Each budget in its currency (budgetCurrency over the held `wallets`).
BudgetFigures budgetFigures(const QList<BudgetStatus>& statuses, const QList<Wallet>& wallets);
// The statuses that pass, most used first.
QList<BudgetStatus> filteredBudgets(const QList<BudgetStatus>& statuses, BudgetFilter filter);
// Budgets without a status that start after `now` and have not ended, earliest first.
QList<Budget> upcomingBudgets(const QList<Budget>& budgets, const QList<BudgetStatus>& statuses,
                              const QDateTime& now);
// Whole days to the end (truncated) plus one; nothing when that is not above 0.
std::optional<qint64> budgetDaysLeft(const QDateTime& end, const QDateTime& now);

struct GoalFigures : GoalTotals {
    QString currency;
};
// Over the open goals (active then achieved), in their summary currency.
GoalFigures goalFigures(const QList<Goal>& openGoals);

double monthlyFactor(SubscriptionCycle cycle);
// The running subscriptions, soonest due first (overdue ones lead).
QList<DetectedSubscription> runningSubscriptions(const QList<DetectedSubscription>& current);
struct SubscriptionFigures {
    QString currency;
    double monthly = 0;
    double paidThisYear = 0;
};
SubscriptionFigures subscriptionFigures(const QList<DetectedSubscription>& running);
} // namespace PlanningFigures
