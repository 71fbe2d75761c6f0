#include "core/services/reminder_notifications.h"

#include "core/platform/crash_hooks.h"
#include "core/services/session_resets.h"

namespace {
class NoReminderNotifications final : public ReminderNotifications {
  public:
    QCoro::Task<void> scheduleReminderNotification(Reminder) override { co_return; }
    QCoro::Task<void> cancelReminderNotification(qint64) override { co_return; }
    QCoro::Task<void> cancelAllReminderNotifications() override { co_return; }
    QCoro::Task<void> syncReminders(QList<Reminder>) override { co_return; }
};

std::shared_ptr<ReminderNotifications>& installed()
{
    static std::shared_ptr<ReminderNotifications> scheduler = std::make_shared<NoReminderNotifications>();
    return scheduler;
}

// Holds the scheduler until its sweep has ended.
QCoro::Task<void> cancelAll(std::shared_ptr<ReminderNotifications> scheduler)
{
    co_await scheduler->cancelAllReminderNotifications();
}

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
    installed() = scheduler ? std::move(scheduler) : std::make_shared<NoReminderNotifications>();
}
