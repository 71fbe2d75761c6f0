#include "features/notifications/providers/notifications_state.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"

namespace {
QDateTime now()
{
    if (const Clock* clock = Platform::current().clock.get())
        return clock->now();
    return QDateTime::currentDateTimeUtc();
}
} // namespace

void NotificationsStateNotifier::setNotifications(QList<ZelkNotification> notifications)
{
    stamp(std::move(notifications));
}

void NotificationsStateNotifier::updateNotification(const ZelkNotification& notification)
{
    QList<ZelkNotification> list = state().notifications;
    for (ZelkNotification& entry : list) {
        if (entry.id == notification.id) {
            entry = notification;
            stamp(std::move(list));
            return;
        }
    }
}

void NotificationsStateNotifier::removeNotification(qint64 id)
{
    QList<ZelkNotification> list = state().notifications;
    list.removeIf([id](const ZelkNotification& entry) { return entry.id == id; });
    stamp(std::move(list));
}

void NotificationsStateNotifier::stamp(QList<ZelkNotification> notifications)
{
    setState(NotificationsState{std::move(notifications), now()});
}
