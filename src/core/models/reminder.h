#pragma once
// A daily reminder of the user: a time of day ("07:30") in an IANA time zone.
// Every field but updatedAt is required; ids must be whole numbers (JSON text
// cannot tell 4.0 from 4 once read, so only fractions are refused).
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

struct Reminder {
    qint64 id = 0;
    qint64 userId = 0;
    // "HH:mm" as the server keeps it.
    QString time;
    QString timezone;
    bool isActive = false;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;

    // Throws JsonFormatError.
    static Reminder fromJson(const QJsonObject& json);
    // The same seven keys, moments as ISO 8601 text, updatedAt null when absent.
    QJsonObject toJson() const;
    QString toString() const;

    bool operator==(const Reminder& other) const = default;
};
