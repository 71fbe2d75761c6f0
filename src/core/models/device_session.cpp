/*
 * Reads a session from JSON member by member; the id and both dates are required, the descriptive
 * texts are optional.
 */
#include "core/models/device_session.h"

#include "core/models/json_reader.h"

DeviceSession DeviceSession::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "DeviceSession");
    DeviceSession session;
    session.id = reader.requireString({"id"});
    session.deviceName = reader.optionalString({"deviceName"});
    session.os = reader.optionalString({"os"});
    session.appVersion = reader.optionalString({"appVersion"});
    // Converted here, so that code showing the dates needs no conversion: 10:00 UTC reads 12:00 on
    // a device at UTC+2.
    session.createdAt = reader.requireDateTime({"createdAt"}).toLocalTime();
    session.lastSeenAt = reader.requireDateTime({"lastSeenAt"}).toLocalTime();
    // Only a JSON true marks this device; "true" as a text does not.
    session.current = json.value(QLatin1String("current")).toBool(false);
    return session;
}
