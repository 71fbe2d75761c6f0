#include "features/notifications/providers/notification_providers.h"

#include "core/network/api_providers.h"
#include "core/services/session_resets.h"
#include "core/services/signed_in_user.h"
#include "core/utils/app_exception.h"

namespace {
// Bumped at every session end: every member of the families watches it, so
// each is dropped at once and made afresh on its next use.
const StateProvider<quint64> sessionEpochProvider(0);

// Holds the client for the whole request; another user's list is never kept.
QCoro::Task<QList<ZelkNotification>> readUnread(std::shared_ptr<Network::NotificationService> api,
                                                qint64 userId)
{
    QList<ZelkNotification> unread = co_await api->getUnreadNotifications(userId);
    const bool stillSignedIn = co_await isSignedInAs(userId);
    if (!stillSignedIn)
        throw AppException(QStringLiteral("AUTH_REQUIRED"));
    co_return unread;
}

[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("notifications"), [] {
        ProviderContainer& container = ProviderContainer::current();
        // The mirror first: notifiers rebuilt at once by the epoch must not open on the old list.
        container.invalidate(notificationsStateProvider);
        if (container.exists(sessionEpochProvider)) {
            const auto epoch = container.notifier(sessionEpochProvider);
            epoch->set(epoch->state() + 1);
        }
        container.invalidate(unreadCountProvider);
    });
    return true;
}();
} // namespace

const Provider<std::shared_ptr<Network::NotificationService>> notificationServiceProvider([](Ref& ref) {
    return std::make_shared<Network::NotificationService>(ref.watch(dioProvider));
});

const NotifierProvider<NotificationsStateNotifier> notificationsStateProvider;

const ProviderFamily<NotifierProvider<NotificationsNotifier>, qint64>
    notificationsNotifierProvider([](Ref& ref, const qint64& userId) {
        ref.watch(sessionEpochProvider);
        return std::make_shared<NotificationsNotifier>(
            userId, ref.read(notificationServiceProvider), ref.notifier(notificationsStateProvider),
            [] { ProviderContainer::current().invalidate(unreadCountProvider); });
    });

const ProviderFamily<FutureProvider<QList<ZelkNotification>>, qint64>
    unreadNotificationsProvider([](Ref& ref, const qint64& userId) {
        ref.watch(sessionEpochProvider);
        return readUnread(ref.read(notificationServiceProvider), userId);
    });

const NotifierProvider<UnreadCountNotifier> unreadCountProvider(
    [](Ref& ref) { return std::make_shared<UnreadCountNotifier>(ref.read(notificationServiceProvider)); },
    {.autoDispose = true});
