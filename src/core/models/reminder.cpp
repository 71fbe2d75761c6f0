/*
 * Converts a reminder to and from its JSON object, and to a text for debugging. The time and
 * timezone are carried as plain texts both ways, with no conversion to a moment.
 */
#include "core/models/reminder.h"

#include "core/models/debug_text.h"
#include "core/models/json_reader.h"


Reminder Reminder::fromJson(const QJsonObject& json)
{
    const JsonReader r(json, "Reminder");
    Reminder reminder;
    // Each read throws on a bad member, so a half-filled reminder is never returned.
    reminder.id = r.requireInt({"id"});
    reminder.userId = r.requireInt({"userId"});
    reminder.time = r.requireString({"time"});
    reminder.timezone = r.requireString({"timezone"});
    reminder.isActive = r.requireBool({"isActive"});
    reminder.createdAt = r.requireDateTime({"createdAt"});
    reminder.updatedAt = r.optionalDateTime({"updatedAt"});
    return reminder;
}

QJsonObject Reminder::toJson() const
{
    // fromJson can read this object back: an absent updatedAt is written as null, which
    // optionalDateTime takes as absent.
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
