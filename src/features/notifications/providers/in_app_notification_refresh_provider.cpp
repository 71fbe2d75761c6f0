// The notifications subsystem's answer to the other subsystems' refresh
// requests, over its own providers.
#include "core/services/in_app_notification_refresh.h"
#include "features/notifications/providers/notification_providers.h"

namespace {
// Keeps no state: the user comes with the call and the container is looked up anew.
class NotificationsRefresh : public InAppNotificationRefresh {
  public:
    QCoro::Task<void> refresh(qint64 userId) override
    {
        // This local shared pointer keeps the notifier alive while its refresh is awaited, even if
        // the container drops it meanwhile.
        const std::shared_ptr<NotificationsNotifier> notifier =
            ProviderContainer::current().notifier(notificationsNotifierProvider(userId));
        co_await notifier->refresh();
    }
    void invalidateUnreadNotifications(qint64 userId) override
    {
        // Touches this user's list alone; the count is invalidated separately below.
        ProviderContainer::current().invalidate(unreadNotificationsProvider(userId));
    }
    void invalidateUnreadCount() override { ProviderContainer::current().invalidate(unreadCountProvider); }
};
} // namespace

const Provider<std::shared_ptr<InAppNotificationRefresh>>
    inAppNotificationRefreshProvider([](Ref&) -> std::shared_ptr<InAppNotificationRefresh> {
        // Handed out as the interface, so callers need not know the notification providers.
        return std::make_shared<NotificationsRefresh>();
    });
