#include "core/models/goals_money.h"

#include "core/models/debug_text.h"
#include "core/models/json_fields.h"

#include <QHashFunctions>

using namespace JsonFields;

namespace {
constexpr const char* kRecord = "GoalsMoney";
}

GoalsMoney GoalsMoney::fromJson(const QJsonObject& json)
{
    return {requireInt(json, "id", kRecord), requireTextMap(json, "value", kRecord),
            requireDateTime(json, "dateCreation", kRecord), requireString(json, "status", kRecord)};
}

QJsonObject GoalsMoney::toJson() const
{
    QJsonObject labels;
    for (auto it = value.begin(); it != value.end(); ++it)
        labels.insert(it.key(), it.value());
    return {{"id", id}, {"value", labels}, {"dateCreation", formatIsoDateTime(dateCreation)}, {"status", status}};
}

QString GoalsMoney::debugText() const
{
    return DebugText(kRecord)
        .field("id", id)
        .field("value", value)
        .field("dateCreation", dateCreation)
        .field("status", status)
        .text();
}

size_t qHash(const GoalsMoney& option, size_t seed)
{
    return qHashMulti(seed, option.id, qHashRange(option.value.begin(), option.value.end()), option.dateCreation,
                      option.status);
}
