/*
 * Reads one reaction and writes it as a QJsonObject or as text whose keys follow the add() calls.
 * Every field is required except reactorId, which takes any value as text.
 */
#include "features/ask_zelk/models/zelk_message_reaction.h"

#include "core/models/json_reader.h"
#include "core/models/ordered_json.h"
#include "features/ask_zelk/models/zelk_json.h"

ZelkMessageReaction ZelkMessageReaction::fromJson(const QJsonObject& json)
{
    const JsonReader r(json, "ZelkMessageReaction");
    ZelkMessageReaction reaction;
    reaction.id = r.requireInt({"id"});
    reaction.messageId = r.requireInt({"messageId"});
    // A numeric id such as 42 is stored, and later written back, as the text "42"; a missing one
    // becomes "null".
    reaction.reactorId = ZelkJson::idText(json.value(QStringLiteral("reactorId")));
    reaction.emoji = r.requireString({"emoji"});
    reaction.createdAt = r.requireDateTime({"createdAt"});
    return reaction;
}

QJsonObject ZelkMessageReaction::toJson() const
{
    return {{"id", id},
            {"messageId", messageId},
            {"reactorId", reactorId},
            {"emoji", emoji},
            {"createdAt", Json::isoText(createdAt)}};
}

QByteArray ZelkMessageReaction::toJsonText() const
{
    return OrderedJsonObject()
        .add("id", id)
        .add("messageId", messageId)
        .add("reactorId", reactorId)
        .add("emoji", emoji)
        .add("createdAt", Json::isoText(createdAt))
        .toJson();
}
