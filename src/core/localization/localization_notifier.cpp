/*
 * Starts from the stored language, puts a new choice into the state before storing it, and then,
 * for an authenticated user, runs the reminder resync given at construction. The first provider
 * supplies that resync; the second rebuilds the texts from the language it watches.
 */
#include "core/localization/localization_notifier.h"

#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/services/auth_storage_service.h"
#include "core/services/reminder_notifications.h"
#include "core/services/reminder_service.h"
#include "core/services/signed_in_user.h"

namespace {
AppLanguage storedLanguage()
{
    const PreferencesStore* prefs = Platform::current().preferences.get();
    // No store and no saved choice both end as "fr" below.
    const std::optional<QString> code =
        prefs ? prefs->getString(LocalizationNotifier::kLanguageKey) : std::nullopt;
    return appLanguageFromCode(code.value_or(QStringLiteral("fr")));
}

// The device's daily reminders carry texts in the language they were scheduled in.
QCoro::Task<void> resyncReminders()
{
    // The id is read before the reminders, so that a sign-out or a change of account during that
    // wait shows in the comparison below.
    const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
    const QList<Reminder> reminders = co_await ReminderService().getReminders();
    // Signed out meanwhile: the session end has cleared the device's reminders for good.
    const bool stillSignedIn = co_await isSignedInAs(userId);
    if (!stillSignedIn)
        co_return;
    co_await ReminderNotifications::current()->syncReminders(reminders);
}
} // namespace

LocalizationNotifier::LocalizationNotifier(ReminderResync resyncReminders)
    : StateNotifier(storedLanguage()), m_resyncReminders(std::move(resyncReminders))
{
}

QCoro::Task<void> LocalizationNotifier::setLanguage(AppLanguage language)
{
    setState(language);
    if (PreferencesStore* prefs = Platform::current().preferences.get()) {
        prefs->setValue(kLanguageKey, appLanguageCode(language));
        prefs->sync();
    }
    if (!m_resyncReminders)
        co_return;
    // The copy lives in the coroutine's frame: nothing after the first wait touches a member, so
    // the notifier may be gone by then.
    const ReminderResync resync = m_resyncReminders;
    const bool authenticated = co_await AuthStorageService().isAuthenticated();
    if (!authenticated)
        co_return;
    try {
        co_await resync();
    } catch (...) {
    }
}

const NotifierProvider<LocalizationNotifier> localizationProvider([](Ref&) {
    return std::make_shared<LocalizationNotifier>(&resyncReminders);
});

const Provider<AppLocalizations> localizationsProvider([](Ref& ref) {
    return AppLocalizations(ref.watch(localizationProvider));
});
