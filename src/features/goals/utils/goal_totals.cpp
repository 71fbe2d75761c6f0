/*
 * Adds up the goals of one currency in a single pass, with accumulators set to that currency's
 * decimals, and derives overall progress from the sums.
 */
#include "features/goals/utils/goal_totals.h"

#include "core/utils/minor_units.h"

#include <algorithm>

double GoalTotals::progress() const
{
    return target > 0 ? std::clamp(covered / target, 0.0, 1.0) : 0.0;
}

GoalTotals goalTotals(const QList<Goal>& goals, const QString& currency)
{
    const int decimals = minorUnitDecimals(currency);
    MinorUnitSum setAside(decimals);
    MinorUnitSum target(decimals);
    MinorUnitSum covered(decimals);
    MinorUnitSum left(decimals);
    for (const Goal& goal : goals) {
        if (goal.devise != currency)
            continue;
        setAside.add(goal.allocated);
        target.add(goal.targetAmount);
        // The inner max keeps the upper bound from falling below 0, as std::clamp requires.
        covered.add(std::clamp(goal.allocated, 0.0, std::max(goal.targetAmount, 0.0)));
        left.add(std::max(goal.targetAmount - goal.allocated, 0.0));
    }
    return {setAside.value(), target.value(), covered.value(), left.value()};
}
