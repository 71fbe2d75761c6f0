/*
 * Checks and fills in subscription reminder requests, then leaves the device work to the
 * schedule() and cancelAll() of the installed scheduler. Both public calls swallow failures, so
 * callers get no sign of whether anything was scheduled or cancelled.
 */
#include "core/services/subscription_reminder_notifications.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/services/local_notification_service.h"

const QString SubscriptionReminderNotifications::kPayload =
    QStringLiteral(R"({"type":"subscription_due","actionUrl":"/subscriptions"})");

namespace {
std::shared_ptr<SubscriptionReminderNotifications>& installed()
{
    static std::shared_ptr<SubscriptionReminderNotifications> scheduler =
        LocalNotificationService::instance();
    return scheduler;
}

QDateTime now()
{
    // The platform's clock comes first, so the "not in the future" check follows a substituted
    // time; the system time is the fallback.
    if (const auto& clock = Platform::current().clock)
        return clock->now();
    return QDateTime::currentDateTime();
}
} // namespace

QCoro::Task<void> SubscriptionReminderNotifications::scheduleSubscriptionReminder(QString body, int id,
                                                                                  QString title, QDateTime at)
{
    // Both bounds are inclusive: 200000 and 299999 pass, 199999 and 300000 do not. A time equal to
    // now is refused as well.
    if (id < kFirstId || id > kLastId || !at.isValid() || at <= now())
        co_return;
    SubscriptionReminderRequest request;
    request.id = id;
    request.title = std::move(title);
    request.body = std::move(body);
    request.at = at;
    request.payload = kPayload;
    try {
        co_await schedule(std::move(request));
    } catch (...) {
        // A reminder that cannot be scheduled is simply missing.
    }
}

QCoro::Task<void> SubscriptionReminderNotifications::cancelSubscriptionReminders()
{
    // The co_await must stay inside the try, since a failure of the awaited task is rethrown
    // there.
    try {
        co_await cancelAll();
    } catch (...) {
    }
}

std::shared_ptr<SubscriptionReminderNotifications> SubscriptionReminderNotifications::current()
{
    return installed();
}

void SubscriptionReminderNotifications::install(std::shared_ptr<SubscriptionReminderNotifications> scheduler)
{
    installed() = scheduler ? std::move(scheduler) : LocalNotificationService::instance();
}
