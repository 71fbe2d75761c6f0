/*
 * Gives the refresh and both invalidations empty bodies, so calling them changes nothing, and
 * defines the provider that builds the object.
 */
#include "core/services/in_app_notification_refresh.h"

QCoro::Task<void> InAppNotificationRefresh::refresh(qint64)
{
    co_return;
}

void InAppNotificationRefresh::invalidateUnreadNotifications(qint64) {}

void InAppNotificationRefresh::invalidateUnreadCount() {}

const Provider<std::shared_ptr<InAppNotificationRefresh>> inAppNotificationRefreshProvider([](Ref&) {
    return std::make_shared<InAppNotificationRefresh>();
});
