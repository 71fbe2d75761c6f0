#pragma once
// The server notifications in the application's container:
//   notificationServiceProvider     the REST client on the shared HTTP client
//   notificationsStateProvider      the mirror of the last list written
//   notificationsNotifierProvider   one notifier per user id
//   unreadNotificationsProvider     a user's unread notifications, read once until invalidated
//   unreadCountProvider             the signed-in user's count, polled while watched
// Every session end empties the mirror and drops every user's notifier, list
// and count, so nothing of one user is shown to the next.
#include "core/network/notification_service.h"
#include "core/providers/provider_container.h"
#include "features/notifications/providers/notifications_notifier.h"
#include "features/notifications/providers/notifications_state.h"
#include "features/notifications/providers/unread_count_notifier.h"

extern const Provider<std::shared_ptr<Network::NotificationService>> notificationServiceProvider;
extern const NotifierProvider<NotificationsStateNotifier> notificationsStateProvider;
extern const ProviderFamily<NotifierProvider<NotificationsNotifier>, qint64> notificationsNotifierProvider;
extern const ProviderFamily<FutureProvider<QList<ZelkNotification>>, qint64> unreadNotificationsProvider;
extern const NotifierProvider<UnreadCountNotifier> unreadCountProvider;
