/*
 * Converts packets to text and back. Encoding writes the type digit, then the namespace, id and
 * payload only where they differ from the defaults. Decoding walks the text in that same order
 * with one index, and a part it does not find leaves the struct's default in place. Payloads go
 * through two helpers that handle a single JSON value by wrapping it in an array.
 */
#include "core/network/socket_io_packet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Ack ids are JavaScript numbers on the other side; more digits than this would
// lose precision there and overflow here.
constexpr int kMaxIdDigits = 15;

QString compactJson(const QJsonValue& value)
{
    // QJsonDocument writes only arrays and objects: wrap the value and cut the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

std::optional<QJsonValue> parseJson(QStringView text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QStringLiteral("[%1]").arg(text).toUtf8(), &error);
    // The size check refuses text that only parses because of the added brackets: "1,2" becomes an
    // array of two, and blank text an empty array.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

bool payloadSuitsType(SocketIoPacket::Type type, const QJsonValue& data)
{
    switch (type) {
    case SocketIoPacket::Type::Connect:
        return data.isUndefined() || data.isObject();
    case SocketIoPacket::Type::Disconnect:
        return data.isUndefined();
    case SocketIoPacket::Type::Event:
        // The first element is the event's name, so ["joined",7] passes while [] and [7] do not.
        return data.isArray() && !data.toArray().isEmpty() && data.toArray().first().isString();
    case SocketIoPacket::Type::Ack:
        return data.isArray();
    case SocketIoPacket::Type::ConnectError:
        // Older servers send the message as a bare text.
        return data.isObject() || data.isString();
    }
    return false;
}
} // namespace

QString SocketIoPacket::encode() const
{
    QString text = QString::number(static_cast<int>(type));
    // The comma ends the namespace even when nothing follows. An Event for "/wallet" with id 12
    // and data ["a"] gives 2/wallet,12["a"].
    if (nsp != u"/")
        text += nsp + u',';
    if (id >= 0)
        text += QString::number(id);
    if (!data.isUndefined())
        text += compactJson(data);
    return text;
}

std::optional<SocketIoPacket> SocketIoPacket::decode(const QString& text)
{
    // This range matches the enum's values, so the cast below cannot produce a type outside it.
    if (text.isEmpty() || text[0] < u'0' || text[0] > u'4')
        return std::nullopt;
    SocketIoPacket packet;
    packet.type = static_cast<Type>(text[0].unicode() - u'0');

    qsizetype i = 1;
    if (i < text.size() && text[i] == u'/') {
        const qsizetype comma = text.indexOf(u',', i);
        // Without a comma the namespace runs to the end of the text, as in "1/wallet", and no id
        // or payload is left to read.
        const qsizetype end = comma < 0 ? text.size() : comma;
        packet.nsp = text.mid(i, end - i);
        i = comma < 0 ? end : comma + 1;
    }

    const qsizetype idStart = i;
    // isDigit() also accepts digits of other scripts; the ASCII limit leaves those to the JSON
    // parser, which refuses them.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    if (i > idStart) {
        if (i - idStart > kMaxIdDigits)
            return std::nullopt;
        packet.id = QStringView(text).mid(idStart, i - idStart).toLongLong();
    }

    if (i < text.size()) {
        const std::optional<QJsonValue> data = parseJson(QStringView(text).mid(i));
        if (!data)
            return std::nullopt;
        packet.data = *data;
    }
    // A missing payload is still undefined here, which passes for Connect and Disconnect but not
    // for the other types.
    if (!payloadSuitsType(packet.type, packet.data))
        return std::nullopt;
    return packet;
}
