/*
 * Holds the process-wide reminder scheduler, by default the local notification service, and
 * registers a session reset that cancels the daily reminders.
 */
#include "core/services/reminder_notifications.h"

#include "core/platform/crash_hooks.h"
#include "core/services/local_notification_service.h"
#include "core/services/session_resets.h"

namespace {
std::shared_ptr<ReminderNotifications>& installed()
{
    static std::shared_ptr<ReminderNotifications> scheduler = LocalNotificationService::instance();
    return scheduler;
}

// Holds the scheduler until its sweep has ended.
QCoro::Task<void> cancelAll(std::shared_ptr<ReminderNotifications> scheduler)
{
    co_await scheduler->cancelAllReminderNotifications();
}

// Initializing this constant registers the reset without any explicit call. The scheduler is
// looked up when the reset runs, so one installed later is the one swept; the sweep is detached,
// so SessionResets::run() does not wait for it.
[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("local reminders"),
                       [] { startDetached(cancelAll(ReminderNotifications::current())); });
    return true;
}();
} // namespace

std::shared_ptr<ReminderNotifications> ReminderNotifications::current()
{
    return installed();
}

void ReminderNotifications::install(std::shared_ptr<ReminderNotifications> scheduler)
{
    installed() = scheduler ? std::move(scheduler) : LocalNotificationService::instance();
}
