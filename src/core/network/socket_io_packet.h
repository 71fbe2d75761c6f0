#pragma once
// One Socket.IO (v5) packet as it travels inside an Engine.IO message:
// "<type>[<namespace>,][<ack id>][<JSON payload>]". Binary packets are not used
// by this application and are refused by the reader.
#include <QJsonValue>
#include <QString>
#include <optional>

struct SocketIoPacket {
    enum class Type { Connect = 0, Disconnect = 1, Event = 2, Ack = 3, ConnectError = 4 };

    Type type = Type::Event;
    QString nsp = QStringLiteral("/");
    qint64 id = -1;                          // the acknowledgement id, -1 when the packet has none
    QJsonValue data = QJsonValue::Undefined; // when the packet has no payload

    QString encode() const;
    // Nothing when `text` is not a well-formed packet whose payload suits its type.
    static std::optional<SocketIoPacket> decode(const QString& text);
};
