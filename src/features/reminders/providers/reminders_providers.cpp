/*
 * Connects ReminderService to the provider container. The list provider loads through the service
 * provider, and a reset hook registered at start-up invalidates the list.
 */
#include "features/reminders/providers/reminders_providers.h"

#include "core/services/session_resets.h"
#include "core/services/signed_in_user.h"
#include "core/utils/app_exception.h"

namespace {
// A list that arrives once its session has ended (or changed hands) is never
// shown, nor scheduled by whoever listens.
QCoro::Task<QList<Reminder>> loadReminders(std::shared_ptr<ReminderService> service)
{
    const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
    QList<Reminder> reminders = co_await service->getReminders();
    // The user id read before the request is compared again after it: if A signs out and B signs
    // in meanwhile, A's list ends as an error.
    const bool stillSignedIn = co_await isSignedInAs(userId);
    if (!stillSignedIn)
        throw AppException(QStringLiteral("AUTH_REQUIRED"));
    co_return reminders;
}

// Runs during static initialisation, so the container is looked up only when a reset fires.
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
