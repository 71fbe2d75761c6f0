#include "core/localization/localization_notifier.h"

#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/services/auth_storage_service.h"

namespace {
AppLanguage storedLanguage()
{
    const PreferencesStore* prefs = Platform::current().preferences.get();
    const std::optional<QString> code =
        prefs ? prefs->getString(LocalizationNotifier::kLanguageKey) : std::nullopt;
    return appLanguageFromCode(code.value_or(QStringLiteral("fr")));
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
    const ReminderResync resync = m_resyncReminders;
    if (!co_await AuthStorageService().isAuthenticated())
        co_return;
    try {
        co_await resync();
    } catch (...) {
    }
}

// The reminders feature hands its re-scheduling to the notifier here.
const NotifierProvider<LocalizationNotifier> localizationProvider;

const Provider<AppLocalizations> localizationsProvider([](Ref& ref) {
    return AppLocalizations(ref.watch(localizationProvider));
});
