#pragma once
// What other subsystems ask of the in-app notifications state after something
// that the server may have announced (an assistant answer, a tapped notice, a
// data reset): reload the user's notifications, then have the unread list and
// the bell badge read again. The notifications subsystem provides it.
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <memory>

class InAppNotificationRefresh {
  public:
    virtual ~InAppNotificationRefresh() = default;
    // Reloads the user's notifications; never fails.
    virtual QCoro::Task<void> refresh(qint64 userId) = 0;
    virtual void invalidateUnreadNotifications(qint64 userId) = 0;
    virtual void invalidateUnreadCount() = 0;
};

// Defined by the notifications subsystem.
extern const Provider<std::shared_ptr<InAppNotificationRefresh>> inAppNotificationRefreshProvider;
