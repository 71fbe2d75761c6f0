#pragma once
// A Socket.IO client (protocol v5 over Engine.IO v4) on the websocket transport
// only, for one namespace per client: the live channels each own one.
//
// Everything is delivered on the event loop of the client's thread. The client
// may be destroyed at any moment, also from a slot connected to one of its own
// signals or from an acknowledgement callback.
#include "core/network/reconnection_backoff.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

class QWebSocket;
struct SocketIoPacket;

// How a client connects and reconnects; the defaults are the usual ones.
struct SocketIoOptions {
    // Hands the connect payload to the client, on its thread; may be called later, once.
    using AuthAnswer = std::function<void(const QJsonObject& payload)>;
    // Asked at every connection attempt (the first one and each reconnection).
    using AuthCallback = std::function<void(AuthAnswer answer)>;

    QString path = QStringLiteral("/socket.io/");
    AuthCallback auth;                                 // none: the connect packet carries no payload
    QList<QPair<QByteArray, QByteArray>> extraHeaders; // on the websocket request
    bool reconnection = true;                          // attempts are unlimited
    int reconnectionDelayMs = 1000;
    int reconnectionDelayMaxMs = 5000;
    double randomizationFactor = 0.5;
    int connectTimeoutMs = 20000; // from the start of an attempt to the namespace's answer
    ReconnectionBackoff::RandomSource random;
};

class SocketIoClient : public QObject {
    Q_OBJECT
  public:
    using AuthAnswer = SocketIoOptions::AuthAnswer;
    using AuthCallback = SocketIoOptions::AuthCallback;
    using AckCallback = std::function<void(const QJsonArray& args)>;

    // `url`: http(s) or ws(s) address of the server; its path names the namespace ("/" when empty).
    explicit SocketIoClient(const QUrl& url, SocketIoOptions options = {}, QObject* parent = nullptr);
    ~SocketIoClient() override;

    bool isConnected() const { return m_state == State::Connected; }
    // Connected, connecting, or waiting to reconnect.
    bool isActive() const { return m_state != State::Idle; }
    // How long a silent link is kept once the server's handshake came: its
    // ping interval plus ping timeout, at most a day; zero when nobody watches.
    std::chrono::milliseconds deadLinkTimeout() const;
    static constexpr std::chrono::milliseconds kMaxDeadLinkTimeout = std::chrono::hours(24);

    // Starts connecting; does nothing while active.
    void open();
    // Leaves the namespace on purpose: no reconnection follows, pending acknowledgements are dropped.
    // Emits disconnected("io client disconnect") when it was connected.
    void close();

    // Sends an event while connected; returns false and sends nothing otherwise.
    bool emitEvent(const QString& event, const QJsonArray& args = {});
    // The same with an acknowledgement. `onAck` runs once on the event loop when the server answers,
    // never when `context` is gone or the link ended before the answer.
    bool emitEvent(const QString& event, const QJsonArray& args, const QObject* context, AckCallback onAck);

  signals:
    // The namespace accepted the connection (also after every reconnection).
    void connected();
    // A connected link ended. Reasons: "io client disconnect", "io server disconnect" (no
    // reconnection follows either), "ping timeout", "transport close", "transport error".
    void disconnected(const QString& reason);
    // An attempt failed. After the server's refusal (its message and data) the client stops;
    // after a failure of the link ("timeout", "websocket error: …") it tries again by itself.
    void connectError(const QString& message, const QJsonValue& data);
    // An event of the server, with its arguments after the event name.
    void eventReceived(const QString& event, const QJsonArray& args);

  private:
    enum class State { Idle, Opening, Authenticating, Joining, Connected, WaitingToReconnect };
    struct PendingAck {
        QPointer<const QObject> context;
        bool hasContext = false;
        AckCallback callback;
    };

    void startAttempt();
    void onTextMessage(const QString& message);
    void onEngineOpen(const QString& handshake);
    void onSocketIoPacket(const SocketIoPacket& packet);
    void sendConnect(const QJsonObject& payload, bool withPayload);
    void sendPacket(const SocketIoPacket& packet);
    bool sendEvent(const QString& event, const QJsonArray& args, std::optional<PendingAck> ack);
    // Ends the link or the attempt that is under way, tells the listeners, and
    // reconnects when `retry` and nobody closed the client in between.
    void endLink(const QString& reason, const QJsonValue& data, bool retry);
    // The link or the attempt failed without a word from the server.
    void linkFailed(const QString& reason);
    void stopTimers();
    void releaseSocket(bool graceful);

    QUrl m_engineUrl;
    QString m_nsp;
    SocketIoOptions m_options;
    ReconnectionBackoff m_backoff;
    State m_state = State::Idle;
    bool m_reconnectWanted = false;
    int m_attempt = 0; // bumped per attempt so that late auth answers of an older one are ignored
    QWebSocket* m_socket = nullptr;
    int m_socketCallbackDepth = 0;
    // How long the link may stay silent: the server's ping interval plus its ping timeout.
    std::chrono::milliseconds m_deadLinkAfter{0};
    QTimer m_pingTimer;
    QTimer m_connectTimer;
    QTimer m_reconnectTimer;
    qint64 m_nextAckId = 0;
    QHash<qint64, PendingAck> m_acks;
};
