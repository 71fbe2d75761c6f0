#pragma once
// Two sections of a goal's page: the wallets that hold the goal's money, and
// the history of its reservations and releases.
#include "features/goals/models/goal.h"
#include "features/goals/models/goal_movement.h"

#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

// `onReserve` empty: no reserve button (an archived goal).
QWidget* buildGoalAllocationsCard(const Goal& goal, const QString& languageCode, bool hideAmounts,
                                  std::function<void()> onReserve);

struct GoalMovementsCardSpec {
    Goal goal{};
    QString languageCode = QStringLiteral("fr");
    bool hideAmounts = false;
    // The last list received, kept while it is fetched again.
    std::optional<QList<GoalMovement>> movements{};
    std::exception_ptr error{};
    bool expanded = false;
    std::function<void()> onToggle{};
    std::function<void()> onRetry{};
};

// Rows shown collapsed.
inline constexpr int kCollapsedMovements = 6;

QWidget* buildGoalMovementsCard(const GoalMovementsCardSpec& spec);
// "+25 000 MGA" or "−25 000 MGA" (the sign before the mask when hidden).
QString movementAmountText(const GoalMovement& movement, const QString& devise, bool hideAmounts);
