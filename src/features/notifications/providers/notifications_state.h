#pragma once
// The process-wide mirror of the last notification list that a user's
// notifier wrote (normally the signed-in user's), with the moment of its last
// change. It is emptied at every session end.
#include "core/models/zelk_notification.h"
#include "core/providers/state_notifier.h"

#include <QDateTime>
#include <QList>

struct NotificationsState {
    QList<ZelkNotification> notifications;
    std::optional<QDateTime> lastUpdated;
};

class NotificationsStateNotifier : public StateNotifier<NotificationsState> {
  public:
    NotificationsStateNotifier() : StateNotifier(NotificationsState{}) {}

    void setNotifications(QList<ZelkNotification> notifications);
    // The first entry with the same id becomes `notification`; nothing changes without one.
    void updateNotification(const ZelkNotification& notification);
    // Every entry with that id leaves the list.
    void removeNotification(qint64 id);

  private:
    void stamp(QList<ZelkNotification> notifications);
};
