#pragma once
// One savings goal as the server sends it, with the money reserved for it in
// each wallet. Read only: requests are written field by field by the client,
// and the cache keeps the server's own body.
#include "features/goals/models/goal_enums.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

struct GoalAllocation {
    qint64 walletId = 0;
    QString walletName;
    // The wallet's logo reference as the server gives it.
    std::optional<QString> walletIcon;
    double amount = 0;

    static GoalAllocation fromJson(const QJsonObject& json);
    bool operator==(const GoalAllocation&) const = default;
};

struct Goal {
    qint64 id = 0;
    QString name;
    std::optional<QString> icon;
    GoalKind kind = GoalKind::Other;
    double targetAmount = 0;
    QString devise = QStringLiteral("MGA");
    std::optional<QDate> deadline;
    GoalStatus status = GoalStatus::Active;
    std::optional<QString> note;
    // Total currently reserved for the goal.
    double allocated = 0;
    // 0..1: the server's figure when it sends one, else allocated / target.
    double progress = 0;
    QList<GoalAllocation> allocations;
    // Reserved money the wallets no longer hold (spent since).
    double uncovered = 0;

    // Never fails on scalar fields; throws JsonFormatError when "allocations"
    // is present and not a list.
    static Goal fromJson(const QJsonObject& json);

    // The allocations holding more than 0, in the server's order.
    QList<GoalAllocation> heldAllocations() const;

    bool operator==(const Goal&) const = default;
};
