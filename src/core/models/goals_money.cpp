/*
 * Converts a money goal between JSON and the struct, with its labels as a nested object, and gives
 * it a debug text and a hash.
 */
#include "core/models/goals_money.h"

#include "core/models/debug_text.h"
#include "core/models/json_reader.h"

#include <QHashFunctions>

GoalsMoney GoalsMoney::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "GoalsMoney");
    // Filled by position: keep this in the order of the struct's fields.
    return {reader.requireInt({"id"}), reader.requireTextMap({"value"}),
            reader.requireDateTime({"dateCreation"}), reader.requireString({"status"})};
}

QJsonObject GoalsMoney::toJson() const
{
    QJsonObject labels;
    for (auto it = value.begin(); it != value.end(); ++it)
        labels.insert(it.key(), it.value());
    return {{"id", id}, {"value", labels}, {"dateCreation", Json::isoText(dateCreation)}, {"status", status}};
}

QString GoalsMoney::debugText() const
{
    return DebugText("GoalsMoney")
        .field("id", id)
        .field("value", value)
        .field("dateCreation", dateCreation)
        .field("status", status)
        .text();
}

size_t qHash(const GoalsMoney& option, size_t seed)
{
    // A QMap iterator yields the label, not the language code, so codes stay out of the hash;
    // equality still tells such options apart.
    return qHashMulti(seed, option.id, qHashRange(option.value.begin(), option.value.end()),
                      option.dateCreation, option.status);
}
