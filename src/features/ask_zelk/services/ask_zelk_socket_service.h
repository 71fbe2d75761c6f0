#pragma once
// The live channel between the signed-in user and the assistant: the
// "/ask-zelk" namespace, joined with {"userId"} after every connect. It sends
// the user's messages (queued while the channel is down and flushed after the
// next join), typing states, reactions and recap requests, and hands what the
// server sends to the chat state (callbacks) and the unread counter (signals),
// always after the step that received it. disconnect() ends it for good.
#include "core/network/user_room_channel.h"
#include "core/services/auth_storage_service.h"
#include "features/ask_zelk/models/zelk_message.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <chrono>
#include <functional>
#include <memory>

class AskZelkConnectAttempt;

class AskZelkSocketService : public UserRoomChannel {
    Q_OBJECT
  public:
    explicit AskZelkSocketService(AuthStorageService storage = AuthStorageService());
    ~AskZelkSocketService() override;

    // Opens the channel when it is not open; concurrent callers share one attempt.
    // Without a signed-in user nothing opens.
    QCoro::Task<void> connect();
    // True when the message went out or waits in the queue for the next connect.
    QCoro::Task<bool> sendMessage(QString content, qint64 conversationId);
    // Sent only while connected; nothing is queued.
    QCoro::Task<void> sendTypingIndicator(bool isTyping);
    QCoro::Task<void> addReaction(qint64 messageId, QString emoji);
    // True when the server acknowledged the request with {"success": true}.
    QCoro::Task<bool> requestRecap(QJsonObject request, QString language);
    // Ends the service for good: the queue is dropped and nothing is delivered any more.
    void disconnect();

    bool isDisposed() const { return m_disposed; }
    int pendingCount() const { return m_pending.size(); }

    // Set by the chat state; none drops the events.
    std::function<void(const ZelkMessage&)> onMessageReceived;
    std::function<void(bool)> onZelkTyping;
    std::function<void(const QJsonObject&)> onReactionUpdated;
    std::function<void(const QJsonObject&)> onReactionRemoved;
    // Who set the callbacks, so that only they clear them.
    const void* callbacksOwner = nullptr;

    // How long requestRecap waits; tests shorten them.
    std::chrono::milliseconds recapPollInterval{150};
    std::chrono::milliseconds recapAckTimeout{20000};

  signals:
    void onUnreadCountUpdated(int count);
    void onReconnected();

  protected:
    void handleEvent(const QString& event, const QJsonArray& args) override;
    void joinRoom(SocketIoClient& socket, qint64 userId) override;
    void socketConnected() override;
    void socketDisconnected() override;

  private:
    using Attempt = AskZelkConnectAttempt;
    QCoro::Task<void> runAttempt(std::shared_ptr<Attempt> attempt);
    bool emitNow(const QString& event, const QJsonObject& payload);

    AuthStorageService m_storage;
    std::shared_ptr<Attempt> m_attempt; // the connect in flight
    QList<QJsonObject> m_pending;       // "send_message" payloads
    bool m_connectedOnce = false;
    bool m_disposed = false;
};
