/*
 * Converts a country between its JSON object and the struct, and gives it a debug text and a hash.
 */
#include "core/models/country.h"

#include "core/models/debug_text.h"
#include "core/models/json_reader.h"

#include <QHashFunctions>

Country Country::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "Country");
    // The values fill the struct by position, so they must follow the order of its fields;
    // swapping two of the texts would still compile.
    return {reader.requireInt({"id"}), reader.requireString({"name"}), reader.requireString({"code"}),
            reader.requireDateTime({"dateCreation"}), reader.requireString({"status"})};
}

QJsonObject Country::toJson() const
{
    return {{"id", id},
            {"name", name},
            {"code", code},
            {"dateCreation", Json::isoText(dateCreation)},
            {"status", status}};
}

QString Country::debugText() const
{
    return DebugText("Country")
        .field("id", id)
        .field("name", name)
        .field("code", code)
        .field("dateCreation", dateCreation)
        .field("status", status)
        .text();
}

// Covers the five fields equality compares, so equal countries hash alike.
size_t qHash(const Country& country, size_t seed)
{
    return qHashMulti(seed, country.id, country.name, country.code, country.dateCreation, country.status);
}
