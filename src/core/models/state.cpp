#include "core/models/state.h"

#include "core/models/debug_text.h"
#include "core/models/json_fields.h"

#include <QHashFunctions>

using namespace JsonFields;

namespace {
constexpr const char* kRecord = "State";
}

State State::fromJson(const QJsonObject& json)
{
    return {requireInt(json, "id", kRecord), requireString(json, "name", kRecord),
            requireInt(json, "idCountry", kRecord), requireDateTime(json, "dateCreation", kRecord),
            requireString(json, "status", kRecord)};
}

QJsonObject State::toJson() const
{
    return {{"id", id},
            {"name", name},
            {"idCountry", idCountry},
            {"dateCreation", formatIsoDateTime(dateCreation)},
            {"status", status}};
}

QString State::debugText() const
{
    return DebugText(kRecord)
        .field("id", id)
        .field("name", name)
        .field("idCountry", idCountry)
        .field("dateCreation", dateCreation)
        .field("status", status)
        .text();
}

size_t qHash(const State& state, size_t seed)
{
    return qHashMulti(seed, state.id, state.name, state.idCountry, state.dateCreation, state.status);
}
