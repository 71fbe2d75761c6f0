/*
 * Reads a goal and its wallet allocations from the server's JSON through the GoalFields
 * converters. Only the id is checked strictly here; progress is settled after the target and
 * allocated amounts because it may be worked out from them.
 */
#include "features/goals/models/goal.h"

#include "features/goals/models/goal_fields.h"

#include <algorithm>
#include <cmath>

using namespace GoalFields;

GoalAllocation GoalAllocation::fromJson(const QJsonObject& json)
{
    return {
        .walletId = toInt(json.value("walletId")),
        .walletName = toText(json.value("walletName")),
        .walletIcon = toStringOrNull(json.value("walletIcon")),
        .amount = toDouble(json.value("amount")),
    };
}

Goal Goal::fromJson(const QJsonObject& json)
{
    Goal goal;
    goal.id = toInt(json.value("id"));
    // The one value a goal cannot do without: an object without it (say, a
    // record of another list in the cache) is no goal.
    if (goal.id <= 0)
        throw JsonFormatError("a goal needs an id above 0");
    goal.name = toText(json.value("name"));
    goal.icon = toStringOrNull(json.value("icon"));
    goal.kind = goalKindFromApi(json.value("kind"));
    goal.targetAmount = toDouble(json.value("targetAmount"));
    goal.devise = toText(json.value("devise"), QStringLiteral("MGA"));
    goal.deadline = toDay(json.value("deadline"));
    goal.status = goalStatusFromApi(json.value("status"));
    goal.note = toStringOrNull(json.value("note"));
    goal.allocated = toDouble(json.value("allocated"));
    // Kept optional so that a sent 0 differs from no figure. With 50 allocated of 200, a sent 0
    // stays 0 and a missing value gives 0.25; 300 of 200 would give 1.5 and is clamped to 1.
    // Without a target above 0 there is no division and progress stays 0.
    const std::optional<double> sent = toDoubleOrNull(json.value("progress"));
    double progress = 0;
    if (sent)
        progress = *sent;
    else if (goal.targetAmount > 0)
        progress = goal.allocated / goal.targetAmount;
    // A NaN sent as progress would survive clamping; it means nothing, so 0.
    goal.progress = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    goal.allocations =
        toList<GoalAllocation>(json.value("allocations"), "allocations", &GoalAllocation::fromJson);
    goal.uncovered = toDouble(json.value("uncovered"));
    return goal;
}

// Returns copies, so changing the result leaves the goal as it is.
QList<GoalAllocation> Goal::heldAllocations() const
{
    QList<GoalAllocation> held;
    for (const GoalAllocation& allocation : allocations) {
        if (allocation.amount > 0)
            held.append(allocation);
    }
    return held;
}
