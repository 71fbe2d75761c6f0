/*
 * Builds one wallet's free money from its JSON object; "MGA" replaces only an absent or null
 * devise, matching the default of the struct.
 */
#include "features/goals/models/wallet_availability.h"

#include "features/goals/models/goal_fields.h"

using namespace GoalFields;

WalletAvailability WalletAvailability::fromJson(const QJsonObject& json)
{
    return {
        .walletId = toInt(json.value("walletId")),
        .walletName = toText(json.value("walletName")),
        .walletIcon = toStringOrNull(json.value("walletIcon")),
        .devise = toText(json.value("devise"), QStringLiteral("MGA")),
        .available = toDouble(json.value("available")),
    };
}
