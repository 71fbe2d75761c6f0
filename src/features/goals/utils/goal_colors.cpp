/*
 * Picks a goal's colour with a switch over its kind, which the accent overrides once the goal is
 * achieved.
 */
#include "features/goals/utils/goal_colors.h"

QColor goalKindColor(GoalKind kind)
{
    switch (kind) {
    case GoalKind::Savings:
        return QColor(0xFF14B8A6);
    case GoalKind::Purchase:
        return QColor(0xFFAF52DE);
    case GoalKind::Project:
        return QColor(0xFF0A66C2);
    case GoalKind::Emergency:
        return QColor(0xFFFF6B35);
    case GoalKind::Other:
        break;
    }
    // Shared by Other and by values outside the enum.
    return QColor(0xFF5856D6);
}

QColor goalAccent(const Goal& goal)
{
    return goal.status == GoalStatus::Achieved ? QColor(0xFFE0A800) : goalKindColor(goal.kind);
}
