/*
 * Builds one movement from its JSON object; a missing or ill-typed amount becomes 0, which
 * isReservation() then counts as a release.
 */
#include "features/goals/models/goal_movement.h"

#include "features/goals/models/goal_fields.h"

using namespace GoalFields;

GoalMovement GoalMovement::fromJson(const QJsonObject& json)
{
    return {
        .id = toInt(json.value("id")),
        .walletName = toText(json.value("walletName")),
        .amount = toDouble(json.value("amount")),
        .note = toStringOrNull(json.value("note")),
        .createdAt = toDate(json.value("createdAt")),
    };
}
