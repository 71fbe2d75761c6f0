#pragma once
// One reaction on an assistant conversation message; "zelk" as `reactorId`
// marks the assistant's own reactions.
#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

struct ZelkMessageReaction {
    qint64 id = 0;
    qint64 messageId = 0;
    QString reactorId;
    QString emoji;
    QDateTime createdAt;

    // Throws JsonFormatError when a required field is missing or ill-typed.
    static ZelkMessageReaction fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // Compact JSON text with the keys in the wire order.
    QByteArray toJsonText() const;

    bool operator==(const ZelkMessageReaction&) const = default;
};
