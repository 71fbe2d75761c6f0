#include "features/ask_zelk/providers/chat_messages_notifier.h"

#include "core/models/json_reader.h"
#include "core/services/auth_storage_service.h"
#include "core/services/in_app_notification_refresh.h"
#include "features/ask_zelk/providers/ask_zelk_providers.h"
#include "features/ask_zelk/services/ask_zelk_socket_service.h"

#include <QHash>
#include <QSet>
#include <algorithm>

ChatMessagesNotifier::ChatMessagesNotifier(std::shared_ptr<AskZelkSocketService> socket,
                                           MessageCacheService cache)
    : StateNotifier({}), m_socket(std::move(socket)),
      m_cache(std::make_shared<MessageCacheService>(std::move(cache)))
{
    m_typingTimer.setSingleShot(true);
    QObject::connect(&m_typingTimer, &QTimer::timeout, &m_context, [this] { setZelkTyping(false); });
    m_reconnected = QObject::connect(m_socket.get(), &AskZelkSocketService::onReconnected, &m_context,
                                     [this] { [[maybe_unused]] auto detached = reloadLatestMessages(); });
    m_socket->callbacksOwner = this;
    m_socket->onMessageReceived = [this](const ZelkMessage& message) { onMessageReceived(message); };
    m_socket->onZelkTyping = [this](bool typing) { setZelkTyping(typing); };
    m_socket->onReactionUpdated = [this](const QJsonObject& object) { onReactionUpdated(object); };
    m_socket->onReactionRemoved = [this](const QJsonObject& object) { onReactionRemoved(object); };
    [[maybe_unused]] auto detached = loadCachedMessages();
}

ChatMessagesNotifier::~ChatMessagesNotifier()
{
    m_disposed = true;
    m_typingTimer.stop();
    QObject::disconnect(m_reconnected);
    if (m_socket->callbacksOwner == this) {
        m_socket->callbacksOwner = nullptr;
        m_socket->onMessageReceived = nullptr;
        m_socket->onZelkTyping = nullptr;
        m_socket->onReactionUpdated = nullptr;
        m_socket->onReactionRemoved = nullptr;
    }
}

void ChatMessagesNotifier::replaceList(QList<ZelkMessage> next)
{
    m_changed = true;
    setState(next);
    // The task holds the cache: a write still waiting for the user's id may end
    // after a session end has dropped this notifier.
    [[maybe_unused]] auto detached = [](std::shared_ptr<MessageCacheService> cache,
                                        QList<ZelkMessage> messages) -> QCoro::Task<void> {
        co_await cache->saveMessages(std::move(messages));
    }(m_cache, std::move(next));
}

QCoro::Task<void> ChatMessagesNotifier::loadCachedMessages()
{
    const auto alive = lifetime();
    const std::shared_ptr<MessageCacheService> cache = m_cache;
    QList<ZelkMessage> cached;
    try {
        cached = co_await cache->loadMessages();
    } catch (const std::exception&) {
        co_return;
    }
    // A page or an event that came first is newer than the cache.
    if (alive && !m_changed)
        setState(std::move(cached));
}

void ChatMessagesNotifier::loadInitialMessages(QList<ZelkMessage> messages)
{
    replaceList(std::move(messages));
}

void ChatMessagesNotifier::prependOlder(const QList<ZelkMessage>& older)
{
    QSet<qint64> present;
    for (const ZelkMessage& message : state())
        present.insert(message.id);
    QList<ZelkMessage> next;
    for (const ZelkMessage& message : older) {
        if (!present.contains(message.id))
            next.append(message);
    }
    if (next.isEmpty())
        return;
    next.append(state());
    replaceList(std::move(next));
}

QCoro::Task<bool> ChatMessagesNotifier::sendMessage(QString content, qint64 conversationId)
{
    return m_socket->sendMessage(std::move(content), conversationId);
}

QCoro::Task<void> ChatMessagesNotifier::sendTypingIndicator(bool isTyping)
{
    return m_socket->sendTypingIndicator(isTyping);
}

QCoro::Task<void> ChatMessagesNotifier::addReaction(qint64 messageId, QString emoji)
{
    return m_socket->addReaction(messageId, std::move(emoji));
}

QCoro::Task<bool> ChatMessagesNotifier::requestRecap(QJsonObject request, QString language)
{
    return m_socket->requestRecap(std::move(request), std::move(language));
}

bool ChatMessagesNotifier::isConnected() const
{
    return m_socket->isConnected();
}

QCoro::Task<void> ChatMessagesNotifier::deleteMessage(qint64 messageId, bool forEveryone)
{
    // A second delete of the same message while the first runs is ignored.
    if (m_deleting.contains(messageId))
        co_return;
    const auto alive = lifetime();
    const std::shared_ptr<AskZelkService> service = ProviderContainer::current().read(askZelkServiceProvider);
    m_deleting.insert(messageId);
    try {
        co_await service->deleteMessage(messageId, forEveryone);
    } catch (...) {
        if (alive)
            m_deleting.remove(messageId);
        throw;
    }
    if (!alive)
        co_return;
    m_deleting.remove(messageId);
    QList<ZelkMessage> next;
    for (const ZelkMessage& message : state()) {
        // For the user only, the message joins every other message already
        // deleted for the user, and all of them leave the list.
        if (message.id == messageId || (!forEveryone && message.deletedForUser))
            continue;
        next.append(message);
    }
    replaceList(std::move(next));
}

void ChatMessagesNotifier::onMessageReceived(const ZelkMessage& message)
{
    for (const ZelkMessage& present : state()) {
        if (present.id == message.id)
            return;
    }
    QList<ZelkMessage> next = state();
    next.append(message);
    replaceList(std::move(next));
    if (message.isFromZelk()) {
        setZelkTyping(false);
        [[maybe_unused]] auto detached = updateNotificationOnZelkResponse();
    }
}

QCoro::Task<void> ChatMessagesNotifier::updateNotificationOnZelkResponse()
{
    try {
        const std::shared_ptr<InAppNotificationRefresh> notifications =
            ProviderContainer::current().read(inAppNotificationRefreshProvider);
        const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
        if (userId) {
            try {
                co_await notifications->refresh(*userId);
            } catch (const std::exception&) {
            }
            notifications->invalidateUnreadNotifications(*userId);
        }
        notifications->invalidateUnreadCount();
    } catch (const std::exception&) {
        // Background work: the chat goes on without the refresh.
    }
}

void ChatMessagesNotifier::onReactionUpdated(const QJsonObject& object)
{
    const std::optional<qint64> messageId = Json::integer(object.value(QStringLiteral("messageId")));
    const QJsonObject reactionJson = object.value(QStringLiteral("reaction")).toObject();
    if (!messageId)
        return;
    for (const char* key : {"id", "messageId", "emoji"}) {
        const QJsonValue value = reactionJson.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return;
    }
    std::optional<ZelkMessageReaction> reaction;
    try {
        reaction = ZelkMessageReaction::fromJson(reactionJson);
    } catch (const std::exception&) {
        return;
    }
    QList<ZelkMessage> next;
    next.reserve(state().size());
    for (const ZelkMessage& message : state()) {
        const bool present = std::any_of(message.reactions.begin(), message.reactions.end(),
                                         [&](const ZelkMessageReaction& r) { return r.id == reaction->id; });
        if (message.id != *messageId || present) {
            next.append(message);
            continue;
        }
        QList<ZelkMessageReaction> reactions = message.reactions;
        reactions.append(*reaction);
        next.append(message.withReactions(std::move(reactions)));
    }
    replaceList(std::move(next));
}

void ChatMessagesNotifier::onReactionRemoved(const QJsonObject& object)
{
    const std::optional<qint64> messageId = Json::integer(object.value(QStringLiteral("messageId")));
    const QJsonValue emoji = object.value(QStringLiteral("emoji"));
    const QJsonValue reactorId = object.value(QStringLiteral("reactorId"));
    if (!messageId || !emoji.isString() || !reactorId.isString())
        return;
    QList<ZelkMessage> next;
    next.reserve(state().size());
    for (const ZelkMessage& message : state()) {
        if (message.id != *messageId) {
            next.append(message);
            continue;
        }
        QList<ZelkMessageReaction> reactions;
        for (const ZelkMessageReaction& reaction : message.reactions) {
            if (!(reaction.emoji == emoji.toString() && reaction.reactorId == reactorId.toString()))
                reactions.append(reaction);
        }
        next.append(message.withReactions(std::move(reactions)));
    }
    replaceList(std::move(next));
}

void ChatMessagesNotifier::setZelkTyping(bool typing)
{
    m_typingTimer.stop();
    if (m_disposed)
        return;
    ProviderContainer::current().notifier(zelkTypingProvider)->set(typing);
    if (typing)
        m_typingTimer.start(typingTimeout);
}

QCoro::Task<void> ChatMessagesNotifier::reloadLatestMessages()
{
    setZelkTyping(false);
    const auto alive = lifetime();
    try {
        ProviderContainer& container = ProviderContainer::current();
        if (!container.exists(conversationProvider))
            co_return;
        const AsyncValue<ZelkConversation> conversation = container.read(conversationProvider);
        if (!conversation.hasValue())
            co_return;
        const std::shared_ptr<AskZelkService> service = container.read(askZelkServiceProvider);
        const QList<ZelkMessage> page = co_await service->getConversationMessages(conversation.value().id);
        if (alive)
            mergeLatest(page);
    } catch (const std::exception&) {
        // The next reconnection tries again.
    }
}

void ChatMessagesNotifier::mergeLatest(const QList<ZelkMessage>& page)
{
    if (page.isEmpty())
        return;
    QHash<qint64, ZelkMessage> byId;
    for (const ZelkMessage& message : state())
        byId.insert(message.id, message);
    for (const ZelkMessage& message : page)
        byId.insert(message.id, message);
    QList<ZelkMessage> next = byId.values();
    std::sort(next.begin(), next.end(), [](const ZelkMessage& a, const ZelkMessage& b) {
        if (a.createdAt != b.createdAt)
            return a.createdAt < b.createdAt;
        return a.id < b.id;
    });
    replaceList(std::move(next));
}
