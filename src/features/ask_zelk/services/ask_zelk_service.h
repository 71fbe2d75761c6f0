#pragma once
// The REST client of the assistant: the conversation, its pages of messages,
// mark-as-read, the unread count, deletions and feedback. Failures throw
// AppException ("Failed to … : <status>") or the transport's HttpError; every
// call is limited by the plain request functions' time-out.
#include "core/network/http_headers.h"
#include "core/services/auth_storage_service.h"
#include "features/ask_zelk/models/zelk_conversation.h"

#include <QCoro/QCoroTask>
#include <QUrl>
#include <optional>

class AskZelkService {
  public:
    explicit AskZelkService(AuthStorageService storage = AuthStorageService());

    QCoro::Task<ZelkConversation> getOrCreateConversation() const;
    // Up to 30 messages, oldest first, those before `beforeId` when given.
    QCoro::Task<QList<ZelkMessage>>
    getConversationMessages(qint64 conversationId, std::optional<qint64> beforeId = std::nullopt) const;
    QCoro::Task<void> markAsRead() const;
    // Never fails: any failure gives 0.
    QCoro::Task<int> getUnreadCount() const;
    // The same count, or nothing when it could not be read, so that a caller can
    // keep what it showed.
    QCoro::Task<std::optional<int>> readUnreadCount() const;
    QCoro::Task<void> deleteMessage(qint64 messageId, bool forEveryone) const;
    QCoro::Task<void> sendFeedback(qint64 messageId, bool positive) const;

    const QString& baseUrl() const { return m_baseUrl; }

  private:
    QCoro::Task<HttpHeaders> headers() const;
    QUrl urlFor(const QString& path, const QString& query = {}) const;

    QString m_baseUrl;
    AuthStorageService m_storage;
};
