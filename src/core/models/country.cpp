#include "core/models/country.h"

#include "core/models/debug_text.h"
#include "core/models/json_fields.h"

#include <QHashFunctions>

using namespace JsonFields;

namespace {
constexpr const char* kRecord = "Country";
}

Country Country::fromJson(const QJsonObject& json)
{
    return {requireInt(json, "id", kRecord), requireString(json, "name", kRecord),
            requireString(json, "code", kRecord), requireDateTime(json, "dateCreation", kRecord),
            requireString(json, "status", kRecord)};
}

QJsonObject Country::toJson() const
{
    return {{"id", id},
            {"name", name},
            {"code", code},
            {"dateCreation", formatIsoDateTime(dateCreation)},
            {"status", status}};
}

QString Country::debugText() const
{
    return DebugText(kRecord)
        .field("id", id)
        .field("name", name)
        .field("code", code)
        .field("dateCreation", dateCreation)
        .field("status", status)
        .text();
}

size_t qHash(const Country& country, size_t seed)
{
    return qHashMulti(seed, country.id, country.name, country.code, country.dateCreation, country.status);
}
