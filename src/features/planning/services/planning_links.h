#pragma once
// What the planning tab needs of the areas it sums up: the budget form, the
// budgets' history and a budget's page; the goal form, a goal's page, its
// progress ring and feasibility badge; a subscription's page and logo. Those
// belong to the budget, goals and subscriptions features; the application sets
// the links at start-up. An unset link hides what needs it (no button, a card
// that opens nothing, no ring, badge or logo).
#include "features/budget/models/budget.h"
#include "features/budget/models/budget_status.h"
#include "features/goals/models/goal.h"
#include "features/subscriptions/models/detected_subscription.h"

#include <functional>
#include <optional>

class QWidget;

struct PlanningLinks {
    // Opens the budget form over `context`: a new budget, or `budget` to edit.
    std::function<void(QWidget* context, std::optional<Budget> budget)> openBudgetForm;
    // Pushes the history of every budget.
    std::function<void()> openBudgetHistory;
    // Pushes the budget's page.
    std::function<void(const BudgetStatus& status)> openBudgetDetail;

    // Opens the form of a new goal over `context`.
    std::function<void(QWidget* context)> openGoalForm;
    // Pushes the goal's page.
    std::function<void(qint64 goalId)> openGoalDetail;
    // The goal's progress ring, 64 px, with the goal's badge inside.
    std::function<QWidget*(const Goal& goal)> goalRing;
    // The goal's compact feasibility badge, in `languageCode`.
    std::function<QWidget*(const Goal& goal, const QString& languageCode)> goalFeasibility;

    // Pushes the page of the subscription with `key`.
    std::function<void(const QString& key)> openSubscriptionDetail;
    // The subscription's logo, `size` px square.
    std::function<QWidget*(const DetectedSubscription& subscription, int size)> subscriptionLogo;

    static PlanningLinks& current();
};
