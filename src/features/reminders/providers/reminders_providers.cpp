#include "features/reminders/providers/reminders_providers.h"

#include "core/services/session_resets.h"

namespace {
QCoro::Task<QList<Reminder>> loadReminders(std::shared_ptr<ReminderService> service)
{
    co_return co_await service->getReminders();
}

[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("reminders"),
                       [] { ProviderContainer::current().invalidate(remindersProvider); });
    return true;
}();
} // namespace

const Provider<std::shared_ptr<ReminderService>> reminderServiceProvider([](Ref&) {
    return std::make_shared<ReminderService>();
});

const FutureProvider<QList<Reminder>> remindersProvider([](Ref& ref) {
    return loadReminders(ref.read(reminderServiceProvider));
});
