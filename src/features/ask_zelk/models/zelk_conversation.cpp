/*
 * Reads a conversation with its messages from JSON and writes it back in two forms. toJson()
 * builds a QJsonObject, which sorts its keys, while toJsonText() builds text in the order of its
 * add() calls. Both must carry the same fields, so a new field belongs in each as well as in
 * fromJson().
 */
#include "features/ask_zelk/models/zelk_conversation.h"

#include "core/models/json_reader.h"
#include "core/models/ordered_json.h"
#include "features/ask_zelk/models/zelk_json.h"

#include <QJsonArray>

ZelkConversation ZelkConversation::fromJson(const QJsonObject& json)
{
    const JsonReader r(json, "ZelkConversation");
    ZelkConversation conversation;
    conversation.id = r.requireInt({"id"});
    conversation.userId = r.requireInt({"userId"});
    // An undefined title leaves the field unset, but a number or an object here fails the
    // conversation.
    if (const QJsonValue title = r.first({"title"}); !title.isUndefined()) {
        if (!title.isString())
            r.fail({"title"}, "is not a text");
        conversation.title = title.toString();
    }
    conversation.createdAt = r.requireDateTime({"createdAt"});
    conversation.updatedAt = r.optionalDateTime({"updatedAt"});
    // A missing list reads as empty, while one malformed message fails the whole conversation.
    conversation.messages = ZelkJson::list<ZelkMessage>(json, "messages", "ZelkConversation");
    return conversation;
}

QJsonObject ZelkConversation::toJson() const
{
    QJsonArray messageList;
    for (const ZelkMessage& message : messages)
        messageList.append(message.toJson());
    return {{"id", id},
            {"userId", userId},
            {"title", Json::orNull(title)},
            {"createdAt", Json::isoText(createdAt)},
            {"updatedAt", Json::orNull(updatedAt)},
            {"messages", messageList}};
}

QByteArray ZelkConversation::toJsonText() const
{
    // Messages are joined as finished text, because passing them through QJsonObject would lose
    // their key order.
    QList<QByteArray> messageTexts;
    for (const ZelkMessage& message : messages)
        messageTexts.append(message.toJsonText());
    return OrderedJsonObject()
        .add("id", id)
        .add("userId", userId)
        .add("title", Json::orNull(title))
        .add("createdAt", Json::isoText(createdAt))
        .add("updatedAt", Json::orNull(updatedAt))
        .addRaw("messages", orderedJsonArray(messageTexts))
        .toJson();
}
