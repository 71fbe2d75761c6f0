/*
 * Carries the live exchange with the assistant over a socket, on top of UserRoomChannel. Outgoing
 * calls first await the stored user id, then emit through emitNow(); only chat messages are queued
 * when that fails, and socketConnected() flushes them. Incoming events are checked in
 * handleEvent() and handed on through deliverLater() to callbacks or signals. Each coroutine holds
 * a QPointer to the service or a shared attempt, since the service may be destroyed while it is
 * suspended. Once disconnect() has set m_disposed, the service does not open again.
 */
#include "features/ask_zelk/services/ask_zelk_socket_service.h"

#include "core/models/json_reader.h"
#include "core/network/socket_io_client.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTimer>

// Shared by the attempt and its waiters, so that both outlive the service.
class AskZelkConnectAttempt : public QObject {
    Q_OBJECT
  public:
    // Tells late callers that done() has already been emitted; waiting for the signal after that
    // would never end.
    bool finished = false;
  signals:
    void done();
};

namespace {
// Settles once: the first acknowledgement or the time limit.
class AckWaiter : public QObject {
    Q_OBJECT
  public:
    // The acknowledgement and the timer both call this. The first one decides the result and a
    // later call is ignored, so settled() is emitted at most once.
    void settle(bool success)
    {
        if (m_settled)
            return;
        m_settled = true;
        emit settled(success);
    }
  signals:
    void settled(bool success);

  private:
    bool m_settled = false;
};
} // namespace

AskZelkSocketService::AskZelkSocketService(AuthStorageService storage)
    : UserRoomChannel(QStringLiteral("/ask-zelk")), m_storage(std::move(storage))
{
}

AskZelkSocketService::~AskZelkSocketService() = default;

QCoro::Task<void> AskZelkSocketService::connect()
{
    if (m_disposed)
        co_return;
    // The local shared_ptr keeps the attempt alive while this caller waits, even after
    // runAttempt() has cleared m_attempt or the service is gone.
    std::shared_ptr<Attempt> attempt = m_attempt;
    if (!attempt) {
        attempt = std::make_shared<Attempt>();
        m_attempt = attempt;
        // The task runs at once and continues by itself after the handle is dropped. If it never
        // has to suspend, it is finished before this line returns, hence the check of `finished`
        // below.
        [[maybe_unused]] auto detached = runAttempt(attempt);
    }
    if (!attempt->finished)
        co_await qCoro(attempt.get(), &Attempt::done);
}

// Reads the user id, opens the channel if needed, then releases the waiters. The end of the
// attempt is announced on every normal path, also without a user or after the service was
// destroyed, so nobody in connect() is left waiting. It does not wait for the socket to be
// connected.
QCoro::Task<void> AskZelkSocketService::runAttempt(std::shared_ptr<Attempt> attempt)
{
    QPointer<AskZelkSocketService> self(this);
    const std::optional<qint64> userId = co_await m_storage.getUserId();
    if (self && !m_disposed && userId) {
        // A socket that is connected or still trying is left alone.
        if (!(isActive() && this->userId() == userId))
            UserRoomChannel::connect(*userId);
    }
    // Cleared before done() is emitted, so that a caller woken by the signal can start a new
    // attempt instead of joining this one.
    if (self && m_attempt == attempt)
        m_attempt.reset();
    attempt->finished = true;
    emit attempt->done();
}

void AskZelkSocketService::joinRoom(SocketIoClient& socket, qint64 userId)
{
    socket.emitEvent(QStringLiteral("join"), {QJsonObject{{"userId", userId}}});
}

void AskZelkSocketService::socketConnected()
{
    // The queue is emptied before sending, so no payload is left in it to be flushed again at the
    // next connect.
    const QList<QJsonObject> queued = std::exchange(m_pending, {});
    for (const QJsonObject& payload : queued)
        emitNow(QStringLiteral("send_message"), payload);
    // The first connect is not a reconnect: onReconnected() is emitted from the second one on.
    if (m_connectedOnce)
        deliverLater([this] { emit onReconnected(); });
    m_connectedOnce = true;
}

void AskZelkSocketService::socketDisconnected()
{
    // No "stopped typing" event can arrive while the channel is down, so the indicator is switched
    // off here. The callback is tested on delivery because it may have been cleared in the
    // meantime.
    deliverLater([this] {
        if (onZelkTyping)
            onZelkTyping(false);
    });
}

bool AskZelkSocketService::emitNow(const QString& event, const QJsonObject& payload)
{
    SocketIoClient* client = socket();
    return client && isConnected() && client->emitEvent(event, {payload});
}

// Tries to send at once, otherwise queues the message and opens the channel. True therefore does
// not prove that the message has left: it may still be in m_pending, waiting for
// socketConnected().
QCoro::Task<bool> AskZelkSocketService::sendMessage(QString content, qint64 conversationId)
{
    QPointer<AskZelkSocketService> self(this);
    const std::optional<qint64> userId = co_await m_storage.getUserId();
    if (!self || !userId || m_disposed)
        co_return false;
    const QJsonObject payload{
        {"userId", *userId},
        {"message", QJsonObject{{"content", content}, {"type", "text"}, {"conversationId", conversationId}}}};
    if (emitNow(QStringLiteral("send_message"), payload))
        co_return true;

    // Queued before connecting, so that a connect completing during the wait already finds the
    // payload.
    m_pending.append(payload);
    co_await connect();
    if (!self)
        co_return false;
    // With no socket at all after the attempt, nothing would flush the queue soon. The payload is
    // taken back, so a message reported as failed is not sent later.
    if (!socket()) {
        m_pending.removeOne(payload);
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> AskZelkSocketService::sendTypingIndicator(bool isTyping)
{
    QPointer<AskZelkSocketService> self(this);
    const std::optional<qint64> userId = co_await m_storage.getUserId();
    if (self && userId)
        emitNow(QStringLiteral("typing"), {{"userId", *userId}, {"isTyping", isTyping}});
}

QCoro::Task<void> AskZelkSocketService::addReaction(qint64 messageId, QString emoji)
{
    QPointer<AskZelkSocketService> self(this);
    const std::optional<qint64> userId = co_await m_storage.getUserId();
    if (self && userId)
        emitNow(QStringLiteral("add_reaction"),
                {{"userId", *userId}, {"messageId", messageId}, {"reaction", QJsonObject{{"emoji", emoji}}}});
}

// Waits for a connected channel, sends the request and then waits for the server's answer or the
// time limit. Unlike messages, a recap request is never queued.
QCoro::Task<bool> AskZelkSocketService::requestRecap(QJsonObject request, QString language)
{
    QPointer<AskZelkSocketService> self(this);
    const std::optional<qint64> userId = co_await m_storage.getUserId();
    if (!self || !userId || m_disposed)
        co_return false;
    if (!(socket() && isConnected())) {
        co_await connect();
        // connect() returns once the attempt is over, which can be before the socket is up, so the
        // state is polled: 20 pauses of 150 ms give about 3 seconds by default. `self` is tested
        // first each time because the service may vanish during a pause.
        for (int pause = 0; pause < 20; ++pause) {
            if (!self || (socket() && isConnected()))
                break;
            co_await QCoro::sleepFor(recapPollInterval);
        }
    }
    if (!self || m_disposed || !socket() || !isConnected())
        co_return false;

    request.insert(QStringLiteral("lang"), language);
    auto waiter = std::make_shared<AckWaiter>();
    // The callbacks hold a plain pointer; this coroutine's shared_ptr owns the waiter until the
    // result is in.
    const bool sent = socket()->emitEvent(
        QStringLiteral("request_recap"), {QJsonObject{{"userId", *userId}, {"recap", request}}}, waiter.get(),
        [waiter = waiter.get()](const QJsonArray& args) {
            const QJsonValue answer = args.isEmpty() ? QJsonValue() : args.first();
            // Only a real JSON true counts. An empty answer, the text "true" or the number 1 all
            // give false.
            waiter->settle(answer.isObject() &&
                           answer.toObject().value(QStringLiteral("success")).toBool(false) &&
                           answer.toObject().value(QStringLiteral("success")).isBool());
        });
    if (!sent)
        co_return false;
    QTimer::singleShot(recapAckTimeout, waiter.get(), [waiter = waiter.get()] { waiter->settle(false); });
    co_return co_await qCoro(waiter.get(), &AckWaiter::settled);
}

void AskZelkSocketService::disconnect()
{
    // Set before anything else, so that suspended calls checking it after they resume, and events
    // still arriving, stop there.
    m_disposed = true;
    m_pending.clear();
    onMessageReceived = nullptr;
    onZelkTyping = nullptr;
    onReactionUpdated = nullptr;
    onReactionRemoved = nullptr;
    UserRoomChannel::disconnect();
    // The streams end: nobody hears this service any more.
    QObject::disconnect(this, &AskZelkSocketService::onUnreadCountUpdated, nullptr, nullptr);
    QObject::disconnect(this, &AskZelkSocketService::onReconnected, nullptr, nullptr);
}

void AskZelkSocketService::handleEvent(const QString& event, const QJsonArray& args)
{
    if (m_disposed)
        return;
    const QJsonValue payload = firstArgument(args);
    if (event == u"message_received") {
        if (!payload.isObject())
            return;
        // A payload that does not parse is dropped here, so a malformed message cannot throw into
        // the socket code.
        std::optional<ZelkMessage> message;
        try {
            message = ZelkMessage::fromJson(payload.toObject());
        } catch (const std::exception&) {
            return;
        }
        // A message of another user than the channel's is not delivered.
        if (!message->isFromZelk() && !(userId() && message->senderId == QString::number(*userId())))
            return;
        deliverLater([this, message = *message] {
            if (onMessageReceived)
                onMessageReceived(message);
        });
    } else if (event == u"zelk_typing") {
        if (!payload.isBool())
            return;
        deliverLater([this, typing = payload.toBool()] {
            if (onZelkTyping)
                onZelkTyping(typing);
        });
    } else if (event == u"reaction_updated" || event == u"reaction_removed") {
        if (!payload.isObject())
            return;
        const bool updated = event == u"reaction_updated";
        deliverLater([this, object = payload.toObject(), updated] {
            // Chosen when the delivery runs, not when the event arrives, so a callback cleared in
            // between is seen as empty.
            const auto& callback = updated ? onReactionUpdated : onReactionRemoved;
            if (callback)
                callback(object);
        });
    } else if (event == u"unread_count_updated") {
        // The count may come as {"count": 3} or as a bare 3.
        const QJsonValue count =
            payload.isObject() ? payload.toObject().value(QStringLiteral("count")) : payload;
        if (!count.isDouble() || !std::isfinite(count.toDouble()))
            return;
        // Fractions are cut and the range is limited before the cast, which would be undefined for
        // a value outside int: 3.7 gives 3 and -2 gives 0.
        const double value =
            std::clamp(std::trunc(count.toDouble()), 0.0, double(std::numeric_limits<int>::max()));
        deliverLater([this, value] { emit onUnreadCountUpdated(static_cast<int>(value)); });
    }
}

#include "ask_zelk_socket_service.moc"
