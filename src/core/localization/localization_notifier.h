#pragma once
// The current language: French until the user chooses, then the stored choice.
// Every view that shows text follows localizationProvider (directly or through
// localizationsProvider), so a change redraws the whole app in the new language.
#include "core/localization/app_language.h"
#include "core/localization/app_localizations.h"
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <functional>

class LocalizationNotifier : public StateNotifier<AppLanguage> {
  public:
    // The preferences key of the chosen language; its presence means the user chose.
    static inline const QString kLanguageKey = QStringLiteral("language_code");
    // Schedules the reminder notifications again, with texts in the new language.
    using ReminderResync = std::function<QCoro::Task<void>()>;

    explicit LocalizationNotifier(ReminderResync resyncReminders = {});

    // Applies the language at once, stores it, and while signed in re-schedules
    // the reminders (a failure there is ignored: the change has taken effect).
    QCoro::Task<void> setLanguage(AppLanguage language);

  private:
    ReminderResync m_resyncReminders;
};

extern const NotifierProvider<LocalizationNotifier> localizationProvider;
// The texts of the current language; a new object at each change of language.
extern const Provider<AppLocalizations> localizationsProvider;
