/*
 * Reads a message with its reactions, writes it as a QJsonObject or as ordered text, and makes
 * changed copies. Reading is strict for the ids, content and creation time, and lenient for type,
 * data and the deletion flags. The two writers list the same fields separately and must be kept in
 * step with fromJson().
 */
#include "features/ask_zelk/models/zelk_message.h"

#include "core/models/json_reader.h"
#include "core/models/ordered_json.h"
#include "features/ask_zelk/models/zelk_json.h"

#include <QJsonArray>
#include <QJsonDocument>

ZelkMessage ZelkMessage::fromJson(const QJsonObject& json)
{
    const JsonReader r(json, "ZelkMessage");
    ZelkMessage message;
    message.id = r.requireInt({"id"});
    message.conversationId = r.requireInt({"conversationId"});
    // Numeric and textual ids both end as text, so 42 and "42" compare equal. A missing sender
    // becomes the text "null" and does not fail the message.
    message.senderId = ZelkJson::idText(json.value(QStringLiteral("senderId")));
    message.content = r.requireString({"content"});
    // Optional fields never fail a message: an odd value reads as its default.
    if (const QJsonValue type = r.first({"type"}); type.isString())
        message.type = type.toString();
    if (const QJsonValue data = r.first({"data"}); data.isObject())
        message.data = data.toObject();
    // toBool() does not convert, so a 1 or "true" sent here reads as false.
    message.deletedForUser = r.first({"deletedForUser"}).toBool(false);
    message.deletedForAll = r.first({"deletedForAll"}).toBool(false);
    message.createdAt = r.requireDateTime({"createdAt"});
    message.updatedAt = r.optionalDateTime({"updatedAt"});
    // Stricter than the fields above: a value that is neither null nor a list, or one malformed
    // reaction, fails the message.
    message.reactions = ZelkJson::list<ZelkMessageReaction>(json, "reactions", "ZelkMessage");
    return message;
}

QJsonObject ZelkMessage::toJson() const
{
    QJsonArray reactionList;
    for (const ZelkMessageReaction& reaction : reactions)
        reactionList.append(reaction.toJson());
    return {{"id", id},
            {"conversationId", conversationId},
            {"senderId", senderId},
            {"content", content},
            {"type", type},
            {"data", data ? QJsonValue(*data) : QJsonValue(QJsonValue::Null)},
            {"deletedForUser", deletedForUser},
            {"deletedForAll", deletedForAll},
            {"createdAt", Json::isoText(createdAt)},
            {"updatedAt", Json::orNull(updatedAt)},
            {"reactions", reactionList}};
}

QByteArray ZelkMessage::toJsonText() const
{
    QList<QByteArray> reactionTexts;
    for (const ZelkMessageReaction& reaction : reactions)
        reactionTexts.append(reaction.toJsonText());
    OrderedJsonObject object;
    object.add("id", id)
        .add("conversationId", conversationId)
        .add("senderId", senderId)
        .add("content", content)
        .add("type", type);
    // The payload is inserted as compact text with its keys in QJsonObject's sorted order; only
    // the message's own keys follow the add() calls. Without a payload the key is still written,
    // as null.
    if (data)
        object.addRaw("data", QJsonDocument(*data).toJson(QJsonDocument::Compact));
    else
        object.add("data", QJsonValue::Null);
    return object.add("deletedForUser", deletedForUser)
        .add("deletedForAll", deletedForAll)
        .add("createdAt", Json::isoText(createdAt))
        .add("updatedAt", Json::orNull(updatedAt))
        .addRaw("reactions", orderedJsonArray(reactionTexts))
        .toJson();
}

// The original stays unchanged. The list is taken by value and moved, so a caller passing a
// temporary avoids a second copy.
ZelkMessage ZelkMessage::withReactions(QList<ZelkMessageReaction> next) const
{
    ZelkMessage copy = *this;
    copy.reactions = std::move(next);
    return copy;
}

// Changes only the flag in the copy; content and reactions stay, so the deletion can be undone by
// passing false.
ZelkMessage ZelkMessage::withDeletedForUser(bool deleted) const
{
    ZelkMessage copy = *this;
    copy.deletedForUser = deleted;
    return copy;
}
