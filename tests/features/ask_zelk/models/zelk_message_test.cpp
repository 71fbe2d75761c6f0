/*
 * Checks how assistant messages and conversations are read from JSON and written back. Each test
 * starts from a small valid object and changes one thing, which shows which fields have defaults,
 * which faults raise JsonFormatError and which are passed over. The round trips go through both
 * the JSON object and the JSON text, as the text has a fixed key order of its own.
 */
#include "core/models/json_reader.h"
#include "features/ask_zelk/models/zelk_conversation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
// Holds just the fields a message cannot do without, so removing or mistyping one of them is
// enough to test it.
QJsonObject minimalMessage()
{
    return {{"id", 5},
            {"conversationId", 12},
            {"senderId", "zelk"},
            {"content", "Bonjour"},
            {"createdAt", "2026-03-01T10:00:00.000Z"}};
}

// Works on its own copy of the object, so the caller's stays as it was. An undefined value removes
// the key, which lets a table express a missing field next to wrong values.
QJsonObject with(QJsonObject object, const QString& key, const QJsonValue& value)
{
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}
} // namespace

TEST(ZelkMessage, OptionalFieldsFallBackToTheirDefaults)
{
    const ZelkMessage message = ZelkMessage::fromJson(minimalMessage());
    EXPECT_EQ(message.type, "text");
    EXPECT_FALSE(message.deletedForUser);
    EXPECT_FALSE(message.deletedForAll);
    EXPECT_TRUE(message.reactions.isEmpty());
    EXPECT_FALSE(message.data.has_value());
    EXPECT_FALSE(message.updatedAt.has_value());
    // True because the sender is the text "zelk".
    EXPECT_TRUE(message.isFromZelk());
}

TEST(ZelkMessage, SenderIdIsKeptAsText)
{
    // Numbers become text, and a missing or null sender becomes the text "null" instead of an
    // error, unlike the required fields tested below.
    const struct {
        QJsonValue sender;
        const char* text;
    } cases[] = {{7, "7"}, {"zelk", "zelk"}, {QJsonValue::Undefined, "null"}, {QJsonValue::Null, "null"}};
    for (const auto& c : cases) {
        const ZelkMessage message = ZelkMessage::fromJson(with(minimalMessage(), "senderId", c.sender));
        EXPECT_EQ(message.senderId, c.text);
    }
    EXPECT_FALSE(ZelkMessage::fromJson(with(minimalMessage(), "senderId", 7)).isFromZelk());
}

TEST(ZelkMessage, OnlyAnObjectIsTakenAsData)
{
    // A value of another type is dropped without an error, and the rest of the message is still
    // read.
    EXPECT_FALSE(ZelkMessage::fromJson(with(minimalMessage(), "data", QJsonArray{1, 2})).data);
    EXPECT_FALSE(ZelkMessage::fromJson(with(minimalMessage(), "data", "x")).data);
    EXPECT_FALSE(ZelkMessage::fromJson(with(minimalMessage(), "data", 3)).data);
    // An empty object is still data: present but without entries, which differs from absent.
    const auto empty = ZelkMessage::fromJson(with(minimalMessage(), "data", QJsonObject{})).data;
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

TEST(ZelkMessage, RequiredFieldsMissingOrMistypedRejectTheMessage)
{
    // Lacks the emoji, so one faulty reaction inside the array is enough to reject the whole
    // message.
    const QJsonObject badReaction{
        {"id", 1}, {"messageId", 5}, {"reactorId", "7"}, {"createdAt", "2026-03-01T10:00:00Z"}};
    // The right key with the wrong type fails just as a missing key does: "5" is not taken as the
    // number 5, 1.5 is not a whole number, and a numeric timestamp is not accepted as a date.
    const QList<QPair<QString, QJsonValue>> cases{
        {"id", QJsonValue::Undefined},
        {"id", "5"},
        {"conversationId", 1.5},
        {"content", QJsonValue::Undefined},
        {"content", 3},
        {"createdAt", "yesterday"},
        {"createdAt", 1700000000},
        {"reactions", "none"},
        {"reactions", QJsonArray{1}},
        {"reactions", QJsonArray{badReaction}},
        {"camelCaseOnly", QJsonValue::Undefined},
    };
    for (const auto& [key, value] : cases) {
        // A marker, not a JSON key. Passed to with, it would remove nothing and leave a valid
        // message, so this case builds its own object with the snake_case spelling.
        if (key == "camelCaseOnly") {
            QJsonObject snake = minimalMessage();
            snake.remove("conversationId");
            snake.insert("conversation_id", 12);
            EXPECT_THROW(ZelkMessage::fromJson(snake), JsonFormatError);
            continue;
        }
        EXPECT_THROW(ZelkMessage::fromJson(with(minimalMessage(), key, value)), JsonFormatError)
            << key.toStdString();
    }
}

TEST(ZelkMessage, WritingThenReadingGivesTheSameValues)
{
    // Gives the optional fields values other than their defaults, so that one lost in writing
    // would show as a difference.
    QJsonObject json = minimalMessage();
    json.insert("type", "recap");
    json.insert("data", QJsonObject{{"period", "month"}, {"totals", QJsonArray{1, 2}}});
    json.insert("deletedForAll", true);
    json.insert("updatedAt", "2026-03-01T11:00:00.250Z");
    json.insert("reactions", QJsonArray{QJsonObject{{"id", 9},
                                                    {"messageId", 5},
                                                    {"reactorId", 7},
                                                    {"emoji", "like"},
                                                    {"createdAt", "2026-03-01T10:05:00Z"}}});
    const ZelkMessage message = ZelkMessage::fromJson(json);
    // The reactor id arrives as a number and is kept as text, like the sender id.
    EXPECT_EQ(message.reactions.first().reactorId, "7");

    const QByteArray text = message.toJsonText();
    // Pins the order of the keys. QJsonObject keeps its keys sorted, so this order cannot come
    // from serialising toJson.
    EXPECT_TRUE(text.startsWith(
        R"({"id":5,"conversationId":12,"senderId":"zelk","content":"Bonjour","type":"recap","data":)"));
    // Times are written with milliseconds even when they were read without them, and the reactor
    // id is now a quoted text.
    EXPECT_TRUE(text.contains(
        R"("createdAt":"2026-03-01T10:00:00.000Z","updatedAt":"2026-03-01T11:00:00.250Z","reactions":[{"id":9,"messageId":5,"reactorId":"7","emoji":"like","createdAt":"2026-03-01T10:05:00.000Z"}]})"))
        << text.toStdString();
    // The text and the object are separate ways of writing, so each is read back and compared.
    const ZelkMessage again = ZelkMessage::fromJson(QJsonDocument::fromJson(text).object());
    EXPECT_EQ(again, message);
    EXPECT_EQ(ZelkMessage::fromJson(message.toJson()), message);

    // A local time stays local, a UTC time stays UTC.
    QJsonObject local = minimalMessage();
    // No trailing Z or offset, which makes it a local time.
    local.insert("createdAt", "2026-03-01T10:00:00.000");
    const ZelkMessage localMessage = ZelkMessage::fromJson(local);
    const ZelkMessage localAgain =
        ZelkMessage::fromJson(QJsonDocument::fromJson(localMessage.toJsonText()).object());
    // The time spec has its own check because two QDateTime values compare equal when they mean
    // the same instant, whatever their spec.
    EXPECT_EQ(localAgain.createdAt.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(localAgain.createdAt, localMessage.createdAt);
    EXPECT_EQ(again.createdAt.timeSpec(), Qt::UTC);
}

TEST(ZelkConversation, ReadsItsMessagesAndNullableFields)
{
    const QJsonObject json{{"id", 3},
                           {"userId", 7},
                           {"title", QJsonValue::Null},
                           {"createdAt", "2026-03-01T09:00:00Z"},
                           {"messages", QJsonArray{minimalMessage()}}};
    const ZelkConversation conversation = ZelkConversation::fromJson(json);
    EXPECT_FALSE(conversation.title);
    EXPECT_FALSE(conversation.updatedAt);
    ASSERT_EQ(conversation.messages.size(), 1);
    EXPECT_EQ(conversation.messages.first().conversationId, 12);
    // An absent title is written out as null, not left out.
    EXPECT_TRUE(conversation.toJsonText().startsWith(R"({"id":3,"userId":7,"title":null,)"));
    // Equality covers the nested message too, which passes through the conversation's own text.
    EXPECT_EQ(ZelkConversation::fromJson(QJsonDocument::fromJson(conversation.toJsonText()).object()),
              conversation);

    // A messages value that is not an array is refused, not read as an empty list.
    QJsonObject bad = json;
    bad.insert("messages", QJsonObject{});
    EXPECT_THROW(ZelkConversation::fromJson(bad), JsonFormatError);
    // Starts again from the valid object, so the missing userId is the one fault left.
    bad = json;
    bad.remove("userId");
    EXPECT_THROW(ZelkConversation::fromJson(bad), JsonFormatError);
}
