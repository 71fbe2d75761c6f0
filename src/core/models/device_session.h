#pragma once
// One device signed in to the account. Session ids are texts; the two dates are
// in local time.
#include <QDateTime>
#include <QJsonObject>
#include <optional>

struct DeviceSession {
    QString id;
    std::optional<QString> deviceName;
    std::optional<QString> os;
    std::optional<QString> appVersion;
    QDateTime createdAt;
    QDateTime lastSeenAt;
    bool current = false; // the session of this Mac

    static DeviceSession fromJson(const QJsonObject& json);
};
