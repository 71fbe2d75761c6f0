#include "core/models/hear_about.h"

#include "core/models/debug_text.h"
#include "core/models/json_fields.h"

#include <QHashFunctions>

using namespace JsonFields;

namespace {
constexpr const char* kRecord = "HearAbout";
}

HearAbout HearAbout::fromJson(const QJsonObject& json)
{
    return {requireInt(json, "id", kRecord), requireTextMap(json, "value", kRecord),
            optionalString(json, "code", kRecord), requireDateTime(json, "dateCreation", kRecord),
            requireString(json, "status", kRecord)};
}

QJsonObject HearAbout::toJson() const
{
    QJsonObject labels;
    for (auto it = value.begin(); it != value.end(); ++it)
        labels.insert(it.key(), it.value());
    return {{"id", id},
            {"value", labels},
            {"code", orNull(code)},
            {"dateCreation", formatIsoDateTime(dateCreation)},
            {"status", status}};
}

QString HearAbout::debugText() const
{
    return DebugText(kRecord)
        .field("id", id)
        .field("value", value)
        .field("code", code)
        .field("dateCreation", dateCreation)
        .field("status", status)
        .text();
}

size_t qHash(const HearAbout& option, size_t seed)
{
    return qHashMulti(seed, option.id, qHashRange(option.value.begin(), option.value.end()),
                      option.code ? qHash(*option.code) : 0, option.dateCreation, option.status);
}
