#pragma once
// The per-user cache of the assistant conversation in the preferences store:
// one entry per user ("guest" when no user id was stored when it was first
// used) holding the whole list, one compact JSON text per message. The user id
// is read once, so one service writes under one key; and a write that starts
// after the session changed is dropped, so nothing lands under the next user.
#include "core/services/auth_storage_service.h"
#include "features/ask_zelk/models/zelk_message.h"

#include <QCoro/QCoroTask>
#include <optional>

class PreferencesStore;

class MessageCacheService {
  public:
    explicit MessageCacheService(AuthStorageService storage = AuthStorageService());

    // The cached list; an empty list when there is none or one message does not
    // read. Throws when the preferences store is not available.
    QCoro::Task<QList<ZelkMessage>> loadMessages();
    // Replaces the cached list; failures are ignored.
    QCoro::Task<void> saveMessages(QList<ZelkMessage> messages);

    // Removes every user's cache and the guest's; failures are ignored.
    static void clearAllCaches(PreferencesStore* preferences);
    // The entry of `userId`, or the guest's.
    static QString keyFor(std::optional<qint64> userId);

  private:
    QCoro::Task<void> ensureReady();

    AuthStorageService m_storage;
    quint64 m_sessionGeneration;
    std::optional<qint64> m_userId;
    bool m_ready = false;
};
