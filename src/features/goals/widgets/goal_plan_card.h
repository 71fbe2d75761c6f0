#pragma once
// "Zelk's analysis" of an active goal: the server's plan as one headline, an
// effort gauge, the lines on capacity, commitments and pace, a realistic
// deadline to adopt and the spending cuts that would help.
#include "features/goals/models/goal.h"
#include "features/goals/models/goal_plan.h"

#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

struct GoalPlanCardSpec {
    Goal goal{};
    QString languageCode = QStringLiteral("fr");
    bool hideAmounts = false;
    // The last plan received, kept while the plan is fetched again.
    std::optional<GoalPlan> plan{};
    // The last failure, when no plan came after it.
    std::exception_ptr error{};
    std::function<void(QDate)> onAdopt{};
    std::function<void()> onEdit{};
    std::function<void()> onRetry{};
};

// The headline of a plan, as the card writes it.
QString goalPlanHeadline(const Goal& goal, const GoalPlan& plan, const QString& languageCode,
                         bool hideAmounts);

QWidget* buildGoalPlanCard(const GoalPlanCardSpec& spec);
