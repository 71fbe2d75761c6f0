#pragma once
// What other subsystems ask of the in-app notifications state after something
// that the server may have announced (an assistant answer): reload the user's
// notifications, then have the unread list and the bell badge read again. The
// notifications subsystem overrides the provider; until then nothing happens.
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <memory>

class InAppNotificationRefresh {
  public:
    virtual ~InAppNotificationRefresh() = default;
    // Reloads the user's notifications; never fails.
    virtual QCoro::Task<void> refresh(qint64 userId);
    virtual void invalidateUnreadNotifications(qint64 userId);
    virtual void invalidateUnreadCount();
};

extern const Provider<std::shared_ptr<InAppNotificationRefresh>> inAppNotificationRefreshProvider;
