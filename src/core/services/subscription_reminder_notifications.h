#pragma once
// What the subscription reminders need of the device's local notifications:
// schedule one reminder, and cancel every pending one. The local notification
// service serves unless a test installs another scheduler. Requests are kept apart by kind, so cancelling the subscription
// reminders never touches another kind of reminder.
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <memory>

struct SubscriptionReminderRequest {
    int id = 0;
    QString title;
    QString body;
    QDateTime at;    // local time of the notification
    QString payload; // JSON text handed back when the reminder is tapped
};

class SubscriptionReminderNotifications {
  public:
    // The identifiers of subscription reminders.
    static constexpr int kFirstId = 200000;
    static constexpr int kLastId = 299999;
    static const QString kPayload;

    virtual ~SubscriptionReminderNotifications() = default;

    // Schedules one reminder at `at`, with the subscription payload. An
    // identifier outside the subscription range or a time not in the future
    // is refused without a word; failures are swallowed.
    QCoro::Task<void> scheduleSubscriptionReminder(QString body, int id, QString title, QDateTime at);
    // Cancels every pending subscription reminder; failures are swallowed.
    QCoro::Task<void> cancelSubscriptionReminders();

    // The installed scheduler, or the local notification service.
    static std::shared_ptr<SubscriptionReminderNotifications> current();
    // Null restores the local notification service.
    static void install(std::shared_ptr<SubscriptionReminderNotifications> scheduler);

  protected:
    virtual QCoro::Task<void> schedule(SubscriptionReminderRequest request) = 0;
    virtual QCoro::Task<void> cancelAll() = 0;
};
