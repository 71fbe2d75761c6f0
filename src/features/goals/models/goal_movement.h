#pragma once
// One reservation (amount above 0) or release (any other amount) of a goal.
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

struct GoalMovement {
    qint64 id = 0;
    QString walletName;
    double amount = 0;
    std::optional<QString> note;
    std::optional<QDateTime> createdAt; // local time

    static GoalMovement fromJson(const QJsonObject& json);
    bool isReservation() const { return amount > 0; }
    bool operator==(const GoalMovement&) const = default;
};
