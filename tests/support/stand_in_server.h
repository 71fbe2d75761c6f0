#pragma once
// The stand-in server (server/, Node.js) started once per test program on a
// free port of 127.0.0.1 in test mode, and stopped when the program ends. A
// test may stop it as a shutdown would and start it again on the same port,
// with the data and sessions it had.
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <functional>

struct ServerReply {
    int status = 0;
    QByteArray body;
    QJsonDocument json() const { return QJsonDocument::fromJson(body); }
};

class StandInServer {
  public:
    // Starts the server on first use; fails the test when it cannot start.
    static StandInServer& shared();

    QString baseUrl() const { return m_baseUrl; }
    int port() const { return m_port; }

    // A plain request, waited for; `token` is sent as a bearer token when set.
    ServerReply call(const QByteArray& method, const QString& path, const QJsonObject& body = {},
                     const QString& token = {}) const;
    // A session token for a user of the server's data (test-only route).
    QString tokenFor(int userId) const;
    // Scripts the next answer of a route: {"method","path","delayMs","drop","status","body","times"}.
    // A route's rules are served in order; "replace": true drops its earlier ones.
    void script(const QJsonObject& rule) const;
    // Drops every script and restores the demo data.
    void reset() const;

    // Stops the server process; its data is kept for start().
    void stop();
    // Starts it again on the same port, if stopped. Fails the test when it cannot start.
    void start();
    // Stops it, hands the data it kept to `edit` (the data file's JSON) and
    // starts it again on what `edit` left: records that no route makes, as an
    // older run may have kept them.
    void editData(const std::function<void(QJsonObject&)>& edit);
    bool isRunning() const;

  private:
    StandInServer() = default;
    QString m_baseUrl;
    int m_port = 0;
};
