#pragma once
// A local-notification scheduler of subscription reminders that keeps the
// pending requests in memory, optionally taking a while for each scheduling.
#include "core/services/subscription_reminder_notifications.h"

#include <QCoro/QCoroTimer>
#include <QMap>
#include <chrono>

class RecordingSubscriptionReminders : public SubscriptionReminderNotifications {
  public:
    QMap<int, SubscriptionReminderRequest> pending; // by id
    int schedules = 0;
    int cancels = 0;
    std::chrono::milliseconds delay{0};

  protected:
    QCoro::Task<void> schedule(SubscriptionReminderRequest request) override
    {
        if (delay.count() > 0)
            co_await QCoro::sleepFor(delay);
        ++schedules;
        pending.insert(request.id, request);
    }
    QCoro::Task<void> cancelAll() override
    {
        if (delay.count() > 0)
            co_await QCoro::sleepFor(delay);
        ++cancels;
        pending.clear();
    }
};
