#pragma once
// One message of the assistant conversation, as the server sends it and as the
// message cache stores it. A `senderId` of "zelk" is the assistant's.
#include "features/ask_zelk/models/zelk_message_reaction.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

inline const QString kZelkSenderId = QStringLiteral("zelk");

struct ZelkMessage {
    qint64 id = 0;
    qint64 conversationId = 0;
    QString senderId;
    QString content;
    QString type = QStringLiteral("text");
    std::optional<QJsonObject> data;
    bool deletedForUser = false;
    bool deletedForAll = false;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    QList<ZelkMessageReaction> reactions;

    // Throws JsonFormatError when a required field is missing or ill-typed.
    static ZelkMessage fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // Compact JSON text with the keys in the wire order.
    QByteArray toJsonText() const;

    bool isFromZelk() const { return senderId == kZelkSenderId; }
    ZelkMessage withReactions(QList<ZelkMessageReaction> next) const;
    ZelkMessage withDeletedForUser(bool deleted) const;

    bool operator==(const ZelkMessage&) const = default;
};
