#include "core/models/device_session.h"

#include "core/models/json_fields.h"

using namespace JsonFields;

namespace {
constexpr const char* kRecord = "DeviceSession";
}

DeviceSession DeviceSession::fromJson(const QJsonObject& json)
{
    DeviceSession session;
    session.id = requireString(json, "id", kRecord);
    session.deviceName = optionalString(json, "deviceName", kRecord);
    session.os = optionalString(json, "os", kRecord);
    session.appVersion = optionalString(json, "appVersion", kRecord);
    session.createdAt = requireDateTime(json, "createdAt", kRecord).toLocalTime();
    session.lastSeenAt = requireDateTime(json, "lastSeenAt", kRecord).toLocalTime();
    // Only a JSON true marks this device; "true" as a text does not.
    session.current = json.value(QLatin1String("current")).toBool(false);
    return session;
}
