#pragma once
// What the stand-in server sees of one live namespace: its sockets, the users'
// rooms and the room joins, and events sent to a user's room (test-only routes).
#include "support/stand_in_server.h"

#include <QJsonObject>
#include <QTest>

class SocketRooms {
  public:
    SocketRooms(const StandInServer& server, QString nsp) : m_server(server), m_nsp(std::move(nsp)) {}

    // {"count": sockets, "rooms": {"user_1": members}, "joins": room joins}
    QJsonObject sockets() const
    {
        return m_server.call("GET", QStringLiteral("/__test/sockets?nsp=") + m_nsp).json().object();
    }
    int socketCount() const { return sockets().value("count").toInt(); }
    int roomMembers(int userId) const
    {
        return sockets().value("rooms").toObject().value(QStringLiteral("user_%1").arg(userId)).toInt();
    }
    bool waitForJoins(int joins) const
    {
        return QTest::qWaitFor([&] { return sockets().value("joins").toInt() == joins; }, 10000);
    }
    void emitToRoom(int userId, const QString& event, const QJsonValue& payload) const
    {
        m_server.call("POST", QStringLiteral("/__test/sockets/emit"),
                      {{"nsp", m_nsp}, {"userId", userId}, {"event", event}, {"payload", payload}});
    }

  private:
    const StandInServer& m_server;
    QString m_nsp;
};
