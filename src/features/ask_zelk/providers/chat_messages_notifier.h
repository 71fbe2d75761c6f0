#pragma once
// The messages the assistant chat shows, oldest first: started from the user's
// cache, fed with the pages the chat screen fetches and with what the channel
// delivers (new messages, reactions, typing, reconnections), and written back
// to the cache after every change. A message enters the list only from a page,
// the cache or the channel, never when it is sent.
#include "core/providers/state_notifier.h"
#include "features/ask_zelk/models/zelk_message.h"
#include "features/ask_zelk/services/message_cache_service.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <chrono>
#include <memory>

class AskZelkSocketService;

class ChatMessagesNotifier : public StateNotifier<QList<ZelkMessage>> {
  public:
    ChatMessagesNotifier(std::shared_ptr<AskZelkSocketService> socket, MessageCacheService cache);
    ~ChatMessagesNotifier() override;

    void loadInitialMessages(QList<ZelkMessage> messages);
    // An older page in front; ids already in the list are skipped.
    void prependOlder(const QList<ZelkMessage>& older);
    QCoro::Task<bool> sendMessage(QString content, qint64 conversationId);
    QCoro::Task<void> sendTypingIndicator(bool isTyping);
    QCoro::Task<void> addReaction(qint64 messageId, QString emoji);
    QCoro::Task<bool> requestRecap(QJsonObject request, QString language);
    // The server first; its failure goes to the caller and the list stays.
    // Repeats for a message whose deletion runs are ignored.
    QCoro::Task<void> deleteMessage(qint64 messageId, bool forEveryone);
    bool isConnected() const;

    // The channel's events; public so that the channel's callbacks reach them.
    void onMessageReceived(const ZelkMessage& message);
    void onReactionUpdated(const QJsonObject& object);
    void onReactionRemoved(const QJsonObject& object);

    // How long the typing flag stays on without a new "true"; tests shorten it.
    std::chrono::milliseconds typingTimeout{60000};

  private:
    void replaceList(QList<ZelkMessage> next);
    void setZelkTyping(bool typing);
    QCoro::Task<void> loadCachedMessages();
    QCoro::Task<void> reloadLatestMessages();
    QCoro::Task<void> updateNotificationOnZelkResponse();
    void mergeLatest(const QList<ZelkMessage>& page);

    std::shared_ptr<AskZelkSocketService> m_socket;
    std::shared_ptr<MessageCacheService> m_cache;
    QObject m_context; // owns the Qt connections and the timer's context
    QTimer m_typingTimer;
    QMetaObject::Connection m_reconnected;
    bool m_disposed = false;
    QSet<qint64> m_deleting; // deletions waiting for the server
    bool m_changed = false;  // the list changed since construction
};
