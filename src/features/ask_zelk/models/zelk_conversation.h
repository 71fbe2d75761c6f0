#pragma once
// The user's one conversation with the assistant.
#include "features/ask_zelk/models/zelk_message.h"

struct ZelkConversation {
    qint64 id = 0;
    qint64 userId = 0;
    std::optional<QString> title;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    QList<ZelkMessage> messages;

    // Throws JsonFormatError when a required field is missing or ill-typed.
    static ZelkConversation fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QByteArray toJsonText() const;

    bool operator==(const ZelkConversation&) const = default;
};
