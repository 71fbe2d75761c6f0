#pragma once
// A live channel of one feature: a Socket.IO client of one namespace, joined to
// the user's room after every connect, that lives as long as the process. Each
// feature's channel subclasses it and turns the events it receives into its
// own signals, delivered after the step that received them, never from inside it.
//
// At most one socket at a time: connecting for another user, or while the
// current socket is still trying, closes and discards the previous one first.
// Every session end calls disconnect(), which also forgets the user.
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <functional>
#include <memory>
#include <optional>

class SocketIoClient;

class UserRoomChannel : public QObject {
    Q_OBJECT
  public:
    // Opens the channel for the user and returns at once; connecting goes on in
    // the background. For the user it already serves it only joins the room again
    // while connected. `extraHeaders` go on the websocket request of a new socket.
    void connect(qint64 userId, const QList<QPair<QByteArray, QByteArray>>& extraHeaders = {});
    // Closes the channel and forgets its user.
    void disconnect();

    bool isConnected() const { return m_connected; }
    // A socket exists and is connected, connecting or waiting to reconnect.
    bool isActive() const;
    std::optional<qint64> userId() const { return m_userId; }

    // The server's base URL (API_URL).
    static QString baseUrl();

  signals:
    void connectionChanged(bool connected);

  protected:
    // `nsp`: the namespace, such as "/wallet".
    explicit UserRoomChannel(QString nsp);
    ~UserRoomChannel() override;

    // One event of the server with its arguments; runs inside the socket's step.
    virtual void handleEvent(const QString& event, const QJsonArray& args) = 0;
    // Joins the user's room; runs after every connect of the socket. The
    // default sends "joinUserRoom" with the user id.
    virtual void joinRoom(SocketIoClient& socket, qint64 userId);
    // After the join of every connect, and after every loss of the link.
    virtual void socketConnected() {}
    virtual void socketDisconnected() {}
    // The current socket, or none.
    SocketIoClient* socket() const { return m_socket.get(); }
    // Runs `deliver` after the current step, unless the channel was closed or
    // given to another user meanwhile.
    void deliverLater(std::function<void()> deliver);
    // Records of another user than the channel's are not delivered, whatever
    // room they came through.
    bool isChannelUser(qint64 userId) const { return m_userId && *m_userId == userId; }
    // The first argument of an event, or undefined without one.
    static QJsonValue firstArgument(const QJsonArray& args);

  private:
    void releaseSocket();
    void setConnected(bool connected);
    void joinUserRoom();

    QString m_namespace;
    std::unique_ptr<SocketIoClient> m_socket;
    std::optional<qint64> m_userId;
    bool m_connected = false;
    quint64 m_generation = 0; // bumped whenever the socket goes
};
