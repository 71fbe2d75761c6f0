/*
 * Drives one Socket.IO namespace over a websocket as a state machine. An attempt goes from Opening
 * through Authenticating and Joining to Connected, moved on by the server's packets and the auth
 * answer. Failures and server-side endings meet in endLink, which releases the socket, tells
 * listeners and may arm the reconnect timer; that timer leads back to startAttempt. Listeners may
 * close or destroy the client from a signal, so state is settled before emitting.
 */
#include "core/network/socket_io_client.h"

#include "core/network/server_reachability.h"
#include "core/network/socket_io_packet.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QWebSocket>
#include <algorithm>
#include <utility>

namespace {
// Engine.IO packet types that matter on the websocket transport.
constexpr QChar kEngineOpen = u'0';
constexpr QChar kEngineClose = u'1';
constexpr QChar kEnginePing = u'2';
constexpr QChar kEnginePong = u'3';
constexpr QChar kEngineMessage = u'4';

// The path of `url` is left out because it names the namespace, not the endpoint: https with path
// /chat becomes wss with `path`, and /chat goes to m_nsp. An unset port stays unset, leaving the
// scheme's default.
QUrl engineUrlFor(const QUrl& url, const QString& path)
{
    const QString scheme = url.scheme().toLower();
    QUrl engine;
    engine.setScheme(scheme == u"https" || scheme == u"wss" ? QStringLiteral("wss") : QStringLiteral("ws"));
    engine.setHost(url.host());
    engine.setPort(url.port());
    engine.setPath(path);
    engine.setQuery(QStringLiteral("EIO=4&transport=websocket"));
    return engine;
}
} // namespace

// The initializers depend on the members' declaration order: options.path is read before `options`
// is moved away, and m_backoff reads m_options after the move.
SocketIoClient::SocketIoClient(const QUrl& url, SocketIoOptions options, QObject* parent)
    : QObject(parent), m_engineUrl(engineUrlFor(url, options.path)),
      m_nsp(url.path().isEmpty() ? QStringLiteral("/") : url.path()), m_options(std::move(options)),
      m_backoff(m_options.reconnectionDelayMs, m_options.reconnectionDelayMaxMs,
                m_options.randomizationFactor, m_options.random)
{
    for (QTimer* timer : {&m_pingTimer, &m_connectTimer, &m_reconnectTimer})
        timer->setSingleShot(true);
    connect(&m_pingTimer, &QTimer::timeout, this, [this] { linkFailed(QStringLiteral("ping timeout")); });
    connect(&m_connectTimer, &QTimer::timeout, this, [this] { linkFailed(QStringLiteral("timeout")); });
    connect(&m_reconnectTimer, &QTimer::timeout, this, &SocketIoClient::startAttempt);
}

SocketIoClient::~SocketIoClient()
{
    // Tells the server goodbye as close does, but emits nothing, since listeners would be handed a
    // half-destroyed object.
    if (m_state == State::Connected)
        sendPacket({SocketIoPacket::Type::Disconnect, m_nsp, -1, QJsonValue::Undefined});
    releaseSocket(true);
}

void SocketIoClient::open()
{
    if (m_state != State::Idle)
        return;
    m_reconnectWanted = true;
    m_backoff.reset();
    startAttempt();
}

// Also cancels an attempt under way or a pending reconnection, in which case no signal is emitted.
// The signal comes last because a listener may reopen or destroy the client.
void SocketIoClient::close()
{
    m_reconnectWanted = false;
    const bool wasConnected = m_state == State::Connected;
    if (wasConnected)
        sendPacket({SocketIoPacket::Type::Disconnect, m_nsp, -1, QJsonValue::Undefined});
    releaseSocket(true);
    stopTimers();
    m_acks.clear();
    m_state = State::Idle;
    if (wasConnected)
        emit disconnected(QStringLiteral("io client disconnect"));
}

bool SocketIoClient::emitEvent(const QString& event, const QJsonArray& args)
{
    return sendEvent(event, args, std::nullopt);
}

bool SocketIoClient::emitEvent(const QString& event, const QJsonArray& args, const QObject* context,
                               AckCallback onAck)
{
    return sendEvent(event, args, PendingAck{context, context != nullptr, std::move(onAck)});
}

// The event name becomes the first array element: "join" with ["a"] is sent as ["join","a"].
// Without an acknowledgement the packet id stays -1.
bool SocketIoClient::sendEvent(const QString& event, const QJsonArray& args, std::optional<PendingAck> ack)
{
    if (m_state != State::Connected)
        return false;
    QJsonArray data = args;
    data.prepend(event);
    SocketIoPacket packet{SocketIoPacket::Type::Event, m_nsp, -1, data};
    if (ack) {
        // The counter is not reset between links, so an id from an ended link is not used again.
        // The callback is stored before sending, ready for the answer.
        packet.id = m_nextAckId++;
        m_acks.insert(packet.id, std::move(*ack));
    }
    sendPacket(packet);
    return true;
}

// Each attempt gets a fresh socket without a parent; releaseSocket is what destroys it.
void SocketIoClient::startAttempt()
{
    releaseSocket(false);
    ++m_attempt;
    m_state = State::Opening;
    m_socket = new QWebSocket;
    // Our handlers may end the link or destroy this client: the socket is then
    // released later, outside its own signal.
    const auto guarded = [this](auto handler) {
        return [this, handler](auto&&... args) {
            // The handler may destroy this client, and lowering the counter would then write to
            // freed memory.
            const QPointer<SocketIoClient> alive(this);
            ++m_socketCallbackDepth;
            handler(args...);
            if (alive)
                --m_socketCallbackDepth;
        };
    };
    connect(m_socket, &QWebSocket::textMessageReceived, this,
            guarded([this](const QString& message) { onTextMessage(message); }));
    // One failure can raise both this signal and the error signal. Whichever comes first ends the
    // link and disconnects the handlers, so it is reported once. The reason is chosen from the
    // state before linkFailed changes it.
    connect(m_socket, &QWebSocket::disconnected, this, guarded([this] {
                linkFailed(m_state == State::Connected ? QStringLiteral("transport close")
                                                       : QStringLiteral("websocket closed"));
            }));
    connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            guarded([this](QAbstractSocket::SocketError) {
                linkFailed(m_state == State::Connected
                               ? QStringLiteral("transport error")
                               : QStringLiteral("websocket error: ") + m_socket->errorString());
            }));

    QNetworkRequest request(m_engineUrl);
    for (const auto& [name, value] : std::as_const(m_options.extraHeaders))
        request.setRawHeader(name, value);
    // Covers the whole attempt, including the wait for the auth callback, until the namespace
    // accepts.
    m_connectTimer.start(m_options.connectTimeoutMs);
    m_socket->open(request);
}

std::chrono::milliseconds SocketIoClient::deadLinkTimeout() const
{
    return m_pingTimer.isActive() ? m_pingTimer.intervalAsDuration() : std::chrono::milliseconds(0);
}

void SocketIoClient::onTextMessage(const QString& message)
{
    if (message.isEmpty())
        return;
    // The first character is the Engine.IO type and the rest its payload: in 42["moved",3] the 4
    // marks a message, and 2["moved",3] goes on to the Socket.IO decoder.
    const QChar type = message[0];
    if (type == kEngineOpen) {
        if (m_state == State::Opening)
            onEngineOpen(message.mid(1));
    } else if (type == kEngineClose) {
        endLink(QStringLiteral("transport close"), {}, true);
    } else if (type == kEnginePing) {
        // Before the handshake m_deadLinkAfter is still zero or left from an earlier link, so the
        // timer must not be started with it.
        if (m_state == State::Opening)
            return;
        m_socket->sendTextMessage(kEnginePong + message.mid(1));
        // Pings alone renew the deadline; other messages do not.
        m_pingTimer.start(m_deadLinkAfter);
    } else if (type == kEngineMessage) {
        // A packet that does not read is dropped; the link goes on.
        if (const std::optional<SocketIoPacket> packet = SocketIoPacket::decode(message.mid(1)))
            onSocketIoPacket(*packet);
    }
}

// Unreadable JSON yields an empty object, so both values fall to -1 and the attempt ends as a
// handshake error with a retry.
void SocketIoClient::onEngineOpen(const QString& handshake)
{
    const QJsonObject open = QJsonDocument::fromJson(handshake.toUtf8()).object();
    const qint64 interval = open.value(QStringLiteral("pingInterval")).toInteger(-1);
    const qint64 timeout = open.value(QStringLiteral("pingTimeout")).toInteger(-1);
    if (interval <= 0 || timeout <= 0) {
        endLink(QStringLiteral("handshake error"), {}, true);
        return;
    }
    // Summed in 64 bits and bounded: a timer that Qt refuses would switch off dead-link detection.
    const qint64 maxMs = kMaxDeadLinkTimeout.count();
    // Each value is capped before the sum, so huge ones cannot overflow. Usual figures pass
    // unchanged: 25000 and 20000 give 45000 ms.
    const qint64 silentMs = std::min(std::min(interval, maxMs) + std::min(timeout, maxMs), maxMs);
    m_deadLinkAfter = std::chrono::milliseconds(silentMs);
    m_pingTimer.start(m_deadLinkAfter);

    // Set before the auth callback is asked, because it may answer at once and the answer is
    // accepted in this state alone.
    m_state = State::Authenticating;
    if (!m_options.auth) {
        sendConnect({}, false);
        return;
    }
    const QPointer<SocketIoClient> self(this);
    const int attempt = m_attempt;
    // Shared by all copies of the answer function, so a second call through any copy is ignored.
    // The attempt number turns away an answer meant for an earlier connection.
    auto answered = std::make_shared<bool>(false);
    m_options.auth([self, attempt, answered](const QJsonObject& payload) {
        if (std::exchange(*answered, true))
            return;
        if (self && self->m_attempt == attempt && self->m_state == State::Authenticating)
            self->sendConnect(payload, true);
    });
}

// `withPayload` separates no payload from an empty one: an auth callback that answers {} still
// sends an object.
void SocketIoClient::sendConnect(const QJsonObject& payload, bool withPayload)
{
    m_state = State::Joining;
    sendPacket({SocketIoPacket::Type::Connect, m_nsp, -1,
                withPayload ? QJsonValue(payload) : QJsonValue(QJsonValue::Undefined)});
}

void SocketIoClient::onSocketIoPacket(const SocketIoPacket& packet)
{
    if (packet.nsp != m_nsp)
        return;
    switch (packet.type) {
    case SocketIoPacket::Type::Connect:
        if (m_state != State::Joining)
            return;
        m_state = State::Connected;
        // Left running, this timer would end the accepted link as a timeout. Resetting the backoff
        // makes the next loss start again from the first delay.
        m_connectTimer.stop();
        m_backoff.reset();
        ServerReachability::instance().answered(m_engineUrl);
        emit connected();
        return;
    case SocketIoPacket::Type::ConnectError: {
        if (m_state != State::Joining)
            return;
        // A refusal is still an answer of the server.
        ServerReachability::instance().answered(m_engineUrl);
        const QJsonObject error = packet.data.toObject();
        // The refusal may be a bare string or an object with "message" and "data"; a string leaves
        // the data undefined.
        const QString message = packet.data.isString() ? packet.data.toString()
                                                       : error.value(QStringLiteral("message")).toString();
        endLink(message, error.value(QStringLiteral("data")), false);
        return;
    }
    case SocketIoPacket::Type::Disconnect:
        endLink(QStringLiteral("io server disconnect"), {}, false);
        return;
    case SocketIoPacket::Type::Event: {
        if (m_state != State::Connected)
            return;
        // ["moved",3] is delivered as event "moved" with arguments [3].
        QJsonArray args = packet.data.toArray();
        const QString event = args.takeAt(0).toString();
        emit eventReceived(event, args);
        return;
    }
    case SocketIoPacket::Type::Ack: {
        const auto it = m_acks.find(packet.id);
        if (it == m_acks.end())
            return;
        // Moved out of the table before the call, because the callback may close the client, which
        // clears the table, or destroy it.
        const PendingAck ack = std::move(it.value());
        m_acks.erase(it);
        // hasContext tells a context that has died, where the callback is skipped, from one that
        // was null from the start, where it still runs.
        if (ack.callback && (!ack.hasContext || ack.context))
            ack.callback(packet.data.toArray());
        return;
    }
    }
}

void SocketIoClient::sendPacket(const SocketIoPacket& packet)
{
    if (m_socket)
        m_socket->sendTextMessage(kEngineMessage + packet.encode());
}

// The state test keeps a late failure of an already ended link from marking the server
// unreachable.
void SocketIoClient::linkFailed(const QString& reason)
{
    if (m_state != State::Idle && m_state != State::WaitingToReconnect)
        ServerReachability::instance().unreachable(m_engineUrl);
    endLink(reason, {}, true);
}

// With the default options the first wait is 1000 ms spread to 500–1500, the second 1000–3000, and
// the third 2000–6000 cut at 5000.
void SocketIoClient::endLink(const QString& reason, const QJsonValue& data, bool retry)
{
    // Makes a second report of the same failure harmless.
    if (m_state == State::Idle || m_state == State::WaitingToReconnect)
        return;
    const bool wasConnected = m_state == State::Connected;
    releaseSocket(false);
    stopTimers();
    // Pending callbacks are dropped without being called; their answers cannot arrive on another
    // link.
    m_acks.clear();
    // Clearing the wish, rather than just skipping the timer, sends the state to Idle, from which
    // open can start again.
    if (!retry)
        m_reconnectWanted = false;
    // Set before the signal so that listeners see whether a reconnection follows.
    m_state = m_reconnectWanted && m_options.reconnection ? State::WaitingToReconnect : State::Idle;

    const QPointer<SocketIoClient> alive(this);
    if (wasConnected)
        emit disconnected(reason);
    else
        emit connectError(reason, data);
    // A listener may have closed, reopened or destroyed the client meanwhile.
    if (alive && m_state == State::WaitingToReconnect && !m_reconnectTimer.isActive())
        m_reconnectTimer.start(m_backoff.nextDelayMs());
}

void SocketIoClient::stopTimers()
{
    m_pingTimer.stop();
    m_connectTimer.stop();
    m_reconnectTimer.stop();
}

void SocketIoClient::releaseSocket(bool graceful)
{
    // The member is cleared first, so anything sent from here on finds no socket and is dropped.
    QWebSocket* socket = std::exchange(m_socket, nullptr);
    if (!socket)
        return;
    // Must precede close and abort, whose own signals would otherwise come back as a link failure.
    socket->disconnect(this);
    if (graceful && socket->state() == QAbstractSocket::ConnectedState) {
        socket->close();
        // Pushes out what is queued, including a disconnect packet just written, before the socket
        // is destroyed.
        socket->flush();
    } else {
        socket->abort();
    }
    // Never delete the socket inside one of its own signals.
    if (m_socketCallbackDepth > 0)
        socket->deleteLater();
    else
        delete socket;
}
