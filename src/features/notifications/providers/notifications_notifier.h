#pragma once
// One user's server notifications: loading, the list, or the failure of the
// first load. Changes (mark read, mark all read, delete) apply at once, then
// go to the server; a refused change reloads the list. Failures stay visible:
// the last failed refresh or change is kept in `lastError` until a refresh
// succeeds. Results that arrive after the session ended, after the notifier
// was replaced, or while this user is not the one signed in are dropped.
#include "core/models/zelk_notification.h"
#include "core/network/notification_service.h"
#include "core/providers/async_value.h"
#include "core/providers/state_notifier.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <exception>
#include <functional>
#include <memory>

class NotificationsStateNotifier;

struct UserNotificationsState {
    AsyncValue<QList<ZelkNotification>> notifications = AsyncValue<QList<ZelkNotification>>::loading();
    // The last refresh or change that failed; cleared by the next successful refresh.
    std::exception_ptr lastError;
};

class NotificationsNotifier : public StateNotifier<UserNotificationsState> {
  public:
    // Opens on the mirror's list when every entry of it is this user's;
    // otherwise starts loading. `countChanged` runs after every change the
    // server took, so that the unread count is fetched again.
    NotificationsNotifier(qint64 userId, std::shared_ptr<Network::NotificationService> api,
                          std::shared_ptr<NotificationsStateNotifier> mirror,
                          std::function<void()> countChanged);

    qint64 userId() const { return m_userId; }

    // Loads unless the state already holds a list. Never fails.
    QCoro::Task<void> loadNotifications();
    // Reads the list again; a success replaces the list and the mirror's, a
    // failure only sets `lastError`. Never fails.
    QCoro::Task<void> refresh();

    // Never fail: a refused change reloads the list.
    QCoro::Task<void> markAsRead(qint64 id);
    QCoro::Task<void> markAllAsRead();
    QCoro::Task<void> deleteNotification(qint64 id);

  private:
    QList<ZelkNotification> shownList() const;
    void showList(QList<ZelkNotification> list);
    template <typename Send> QCoro::Task<void> sendChange(Send send);

    qint64 m_userId;
    std::shared_ptr<Network::NotificationService> m_api;
    std::shared_ptr<NotificationsStateNotifier> m_mirror;
    std::function<void()> m_countChanged;
};
