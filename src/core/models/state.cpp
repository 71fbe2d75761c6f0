/*
 * Converts a state to and from JSON, and derives its debug text and hash from the same five
 * fields.
 */
#include "core/models/state.h"

#include "core/models/debug_text.h"
#include "core/models/json_reader.h"

#include <QHashFunctions>

State State::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "State");
    // The values are assigned by position, so their order must match the fields in the struct.
    // Swapping id and idCountry, both qint64, would still compile.
    return {reader.requireInt({"id"}), reader.requireString({"name"}), reader.requireInt({"idCountry"}),
            reader.requireDateTime({"dateCreation"}), reader.requireString({"status"})};
}

QJsonObject State::toJson() const
{
    return {{"id", id},
            {"name", name},
            {"idCountry", idCountry},
            {"dateCreation", Json::isoText(dateCreation)},
            {"status", status}};
}

QString State::debugText() const
{
    return DebugText("State")
        .field("id", id)
        .field("name", name)
        .field("idCountry", idCountry)
        .field("dateCreation", dateCreation)
        .field("status", status)
        .text();
}

size_t qHash(const State& state, size_t seed)
{
    // Covers the fields that operator== compares, so equal states hash alike, as QHash and QSet
    // require.
    return qHashMulti(seed, state.id, state.name, state.idCountry, state.dateCreation, state.status);
}
