/*
 * Stores and reloads the conversation as a list of JSON texts under a key chosen by user. Loading
 * and saving both pass through ensureReady(), which fixes the user id for the life of the object.
 * The session generation taken at construction is compared before each write, so an object
 * surviving a change of session can no longer write.
 */
#include "features/ask_zelk/services/message_cache_service.h"

#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/services/session_generation.h"
#include "core/services/user_cache_keys.h"

#include <QJsonDocument>
#include <stdexcept>

namespace {
PreferencesStore* preferences()
{
    return Platform::current().preferences.get();
}
} // namespace

MessageCacheService::MessageCacheService(AuthStorageService storage)
    : m_storage(std::move(storage)), m_sessionGeneration(SessionGeneration::current())
{
}

QString MessageCacheService::keyFor(std::optional<qint64> userId)
{
    return userId ? UserCacheKeys::forUser(UserCacheKeys::kAskZelkMessages, *userId)
                  : UserCacheKeys::kAskZelkMessages + QStringLiteral("guest");
}

QCoro::Task<void> MessageCacheService::ensureReady()
{
    // m_ready is set only at the end, so a failed preparation is tried again by the next call.
    // Once set, a missing user id stays missing and the guest entry remains in use.
    if (m_ready)
        co_return;
    if (!preferences())
        throw std::runtime_error("the preferences store is not available");
    if (!m_userId)
        m_userId = co_await m_storage.getUserId();
    m_ready = true;
}

QCoro::Task<QList<ZelkMessage>> MessageCacheService::loadMessages()
{
    co_await ensureReady();
    // Fetched again because ensureReady() may have suspended since its own check.
    PreferencesStore* prefs = preferences();
    if (!prefs)
        throw std::runtime_error("the preferences store is not available");
    const QStringList texts = prefs->getStringList(keyFor(m_userId)).value_or(QStringList());
    QList<ZelkMessage> messages;
    try {
        for (const QString& text : texts) {
            const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
            // One unreadable entry discards the whole list, so a conversation with gaps is never
            // shown.
            if (!document.isObject())
                co_return {};
            messages.append(ZelkMessage::fromJson(document.object()));
        }
    } catch (const std::exception&) {
        co_return {};
    }
    co_return messages;
}

QCoro::Task<void> MessageCacheService::saveMessages(QList<ZelkMessage> messages)
{
    try {
        co_await ensureReady();
        PreferencesStore* prefs = preferences();
        if (!prefs || !SessionGeneration::isCurrent(m_sessionGeneration))
            co_return;
        QStringList texts;
        texts.reserve(messages.size());
        for (const ZelkMessage& message : messages)
            texts.append(QString::fromUtf8(message.toJsonText()));
        prefs->setValue(keyFor(m_userId), texts);
        prefs->sync();
    } catch (const std::exception&) {
        // A failed write leaves the list on screen as it is.
    }
}

void MessageCacheService::clearAllCaches(PreferencesStore* prefs)
{
    if (!prefs)
        return;
    for (const QString& key : prefs->keys()) {
        // Matching by prefix also catches the guest entry, which is built from the same prefix.
        if (key.startsWith(UserCacheKeys::kAskZelkMessages))
            prefs->remove(key);
    }
    prefs->sync();
}
