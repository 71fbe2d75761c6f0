#pragma once
// What the reminders need of the device's local notifications: schedule,
// cancel and re-align the daily reminders. The local notification service
// serves unless a test installs another scheduler.
// Every session end (and every sign-in) cancels all of the device's daily
// reminders, so that no user's reminders fire for the next one.
#include "core/models/reminder.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>

class ReminderNotifications {
  public:
    virtual ~ReminderNotifications() = default;

    // None of these fails.
    virtual QCoro::Task<void> scheduleReminderNotification(Reminder reminder) = 0;
    virtual QCoro::Task<void> cancelReminderNotification(qint64 reminderId) = 0;
    virtual QCoro::Task<void> cancelAllReminderNotifications() = 0;
    // The device's daily reminders become those of the active reminders of the list.
    virtual QCoro::Task<void> syncReminders(QList<Reminder> reminders) = 0;

    // The installed scheduler, or the local notification service.
    static std::shared_ptr<ReminderNotifications> current();
    // Null restores the local notification service.
    static void install(std::shared_ptr<ReminderNotifications> scheduler);
};
