/*
 * Checks the text form of Socket.IO packets in both directions: encode() against literal wire
 * strings, decode() against literal input, and finally one packet sent through both. The wire text
 * is a type digit, a namespace closed by a comma, an optional ack id and an optional JSON payload.
 * In the packet a missing id is -1 and a missing payload is Undefined. The tests share json() for
 * building payloads but no state, so their order does not matter.
 */
#include "core/network/socket_io_packet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {
using Type = SocketIoPacket::Type;

// Parses a single JSON value of whatever kind. The text is wrapped in a list because a JSON
// document is classically an object or a list at its top level, and first() takes the value out
// again. Text that does not parse leaves an empty list, so the result is Undefined, the same as a
// missing payload: a typo in a table shows up that way.
QJsonValue json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

struct EncodeCase {
    SocketIoPacket packet;
    const char* wire;
};
} // namespace

TEST(SocketIoPacket, EncodesEachKindWithItsNamespaceAndAckId)
{
    // The root namespace is left out of the text, while another one keeps its comma even when
    // nothing follows, as in "1/wallet,". Id 0 is a real ack id: type 2, id 0 and the list ["x"]
    // give 20["x"]. An empty object is written as {}, unlike Undefined, which writes nothing.
    const EncodeCase cases[] = {
        {{Type::Connect, "/", -1, QJsonValue::Undefined}, "0"},
        {{Type::Connect, "/transaction", -1, json(R"({"token":"abc"})")}, R"(0/transaction,{"token":"abc"})"},
        {{Type::Connect, "/transaction", -1, QJsonObject{}}, "0/transaction,{}"},
        {{Type::Disconnect, "/wallet", -1, QJsonValue::Undefined}, "1/wallet,"},
        {{Type::Event, "/", -1, json(R"(["hello",1])")}, R"(2["hello",1])"},
        {{Type::Event, "/ask-zelk", 12, json(R"(["request_recap",{"userId":3}])")},
         R"(2/ask-zelk,12["request_recap",{"userId":3}])"},
        {{Type::Event, "/", 0, json(R"(["x"])")}, R"(20["x"])"},
    };
    for (const EncodeCase& c : cases)
        EXPECT_EQ(c.packet.encode(), QString::fromUtf8(c.wire));
}

TEST(SocketIoPacket, ReadsWhatTheServerSends)
{
    struct Case {
        const char* wire;
        Type type;
        const char* nsp;
        qint64 id;
        QJsonValue data;
    };
    // In 2/x,7["e"] the 2 is the event type, /x runs up to the comma, 7 is the ack id and the rest
    // is the payload. Reading is more lenient than writing: "1/wallet" is accepted without its
    // comma.
    const Case cases[] = {
        {R"(0/transaction,{"sid":"oSO0OpakMV_3jnilAAAA"})", Type::Connect, "/transaction", -1,
         json(R"({"sid":"oSO0OpakMV_3jnilAAAA"})")},
        {"0", Type::Connect, "/", -1, QJsonValue::Undefined},
        {R"(4/budget,{"message":"unauthorized"})", Type::ConnectError, "/budget", -1,
         json(R"({"message":"unauthorized"})")},
        {R"(4/budget,"Not authorized")", Type::ConnectError, "/budget", -1, QJsonValue("Not authorized")},
        {"1/wallet,", Type::Disconnect, "/wallet", -1, QJsonValue::Undefined},
        {"1/wallet", Type::Disconnect, "/wallet", -1, QJsonValue::Undefined},
        {R"(2/transaction,["transactionDeleted",42])", Type::Event, "/transaction", -1,
         json(R"(["transactionDeleted",42])")},
        {R"(2["roomJoined"])", Type::Event, "/", -1, json(R"(["roomJoined"])")},
        {R"(2/x,7["e"])", Type::Event, "/x", 7, json(R"(["e"])")},
        {R"(3/ask-zelk,12[{"success":true}])", Type::Ack, "/ask-zelk", 12, json(R"([{"success":true}])")},
        {"3/ask-zelk,12[]", Type::Ack, "/ask-zelk", 12, QJsonArray{}},
        {R"(2["caf\u00e9 ✓"])", Type::Event, "/", -1, json(R"(["café ✓"])")},
    };
    for (const Case& c : cases) {
        const std::optional<SocketIoPacket> packet = SocketIoPacket::decode(QString::fromUtf8(c.wire));
        // Stops the test here, since the checks below dereference the optional. The wire text is
        // printed to tell which row failed.
        ASSERT_TRUE(packet.has_value()) << c.wire;
        EXPECT_EQ(packet->type, c.type) << c.wire;
        EXPECT_EQ(packet->nsp, QString::fromUtf8(c.nsp)) << c.wire;
        EXPECT_EQ(packet->id, c.id) << c.wire;
        // Compares parsed values and not text, so an escaped é equals a literal one.
        EXPECT_EQ(packet->data, c.data) << c.wire;
    }
}

TEST(SocketIoPacket, RefusesMalformedPacketsAndPayloadsThatDoNotSuitTheType)
{
    // Several rows are close to valid input: an empty list is refused for an event but accepted
    // for an ack, and an explicit null is refused for a connect although a missing payload is
    // fine.
    const char* const cases[] = {
        "",
        "9",                                     // unknown type
        "5/x,1-[\"e\",{\"_placeholder\":true}]", // binary event
        "x2[\"e\"]",
        "2/transaction,[\"e\"",         // cut JSON
        "2/transaction,[\"e\"][\"f\"]", // two values
        "2/transaction,[]",             // event without a name
        "2/transaction,[42]",           // name that is not a text
        "2/transaction,{\"e\":1}",      // event payload that is not a list
        "3/transaction,5{\"ok\":1}",    // ack payload that is not a list
        "1/transaction,{}",             // disconnect with a payload
        "0/transaction,[1]",            // connect payload that is not an object
        "4/transaction,42",             // connect error that is neither an object nor a text
        "0/transaction,null",
        "2/transaction,1234567890123456[\"e\"]", // ack id too long to be exact
    };
    for (const char* wire : cases)
        EXPECT_FALSE(SocketIoPacket::decode(QString::fromUtf8(wire)).has_value()) << wire;
}

TEST(SocketIoPacket, WhatIsWrittenReadsBackTheSame)
{
    // The text holds a comma, a space and brackets, which would mislead a reader that looked for
    // delimiters inside the payload. The negative fraction checks that numbers survive as well.
    const SocketIoPacket sent{
        Type::Event, "/transaction", 99,
        json(R"(["transactionCreated",{"id":7,"montant":-1500.5,"description":"a, b [c]"}])")};
    const std::optional<SocketIoPacket> read = SocketIoPacket::decode(sent.encode());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->type, sent.type);
    EXPECT_EQ(read->nsp, sent.nsp);
    EXPECT_EQ(read->id, sent.id);
    EXPECT_EQ(read->data, sent.data);
}
