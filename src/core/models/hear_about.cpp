/*
 * Converts an option between JSON and the struct, with its labels as a nested object and a code
 * that may be absent, and gives it a debug text and a hash.
 */
#include "core/models/hear_about.h"

#include "core/models/debug_text.h"
#include "core/models/json_reader.h"

#include <QHashFunctions>

HearAbout HearAbout::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "HearAbout");
    // Filled by position: keep this in the order of the struct's fields.
    return {reader.requireInt({"id"}), reader.requireTextMap({"value"}), reader.optionalString({"code"}),
            reader.requireDateTime({"dateCreation"}), reader.requireString({"status"})};
}

QJsonObject HearAbout::toJson() const
{
    QJsonObject labels;
    for (auto it = value.begin(); it != value.end(); ++it)
        labels.insert(it.key(), it.value());
    return {{"id", id},
            {"value", labels},
            {"code", Json::orNull(code)},
            {"dateCreation", Json::isoText(dateCreation)},
            {"status", status}};
}

QString HearAbout::debugText() const
{
    return DebugText("HearAbout")
        .field("id", id)
        .field("value", value)
        .field("code", code)
        .field("dateCreation", dateCreation)
        .field("status", status)
        .text();
}

size_t qHash(const HearAbout& option, size_t seed)
{
    // An absent code counts as 0. The range covers the labels only, in key order, so equal maps
    // hash alike whatever order they were filled in.
    return qHashMulti(seed, option.id, qHashRange(option.value.begin(), option.value.end()),
                      option.code ? qHash(*option.code) : 0, option.dateCreation, option.status);
}
