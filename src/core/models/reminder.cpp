#include "core/models/reminder.h"

#include "core/models/debug_text.h"
#include "core/models/json_reader.h"

#include <QVariant>

namespace {
// Only an integer literal: 3.0 is a real number and is refused.
qint64 strictInteger(const JsonReader& reader, const char* key)
{
    const QJsonValue value = reader.first({key});
    if (value.isUndefined())
        reader.fail({key}, "is missing");
    if (!value.isDouble() || value.toVariant().typeId() != QMetaType::LongLong)
        reader.fail({key}, "is not an integer");
    return value.toInteger();
}
} // namespace

Reminder Reminder::fromJson(const QJsonObject& json)
{
    const JsonReader r(json, "Reminder");
    Reminder reminder;
    reminder.id = strictInteger(r, "id");
    reminder.userId = strictInteger(r, "userId");
    reminder.time = r.requireString({"time"});
    reminder.timezone = r.requireString({"timezone"});
    reminder.isActive = r.requireBool({"isActive"});
    reminder.createdAt = r.requireDateTime({"createdAt"});
    reminder.updatedAt = r.optionalDateTime({"updatedAt"});
    return reminder;
}

QJsonObject Reminder::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("userId"), userId},
        {QStringLiteral("time"), time},
        {QStringLiteral("timezone"), timezone},
        {QStringLiteral("isActive"), isActive},
        {QStringLiteral("createdAt"), Json::isoText(createdAt)},
        {QStringLiteral("updatedAt"), Json::orNull(updatedAt)},
    };
}

QString Reminder::toString() const
{
    return DebugText("Reminder")
        .field("id", id)
        .field("userId", userId)
        .field("time", time)
        .field("timezone", timezone)
        .field("isActive", isActive)
        .field("createdAt", createdAt)
        .field("updatedAt", updatedAt)
        .text();
}
