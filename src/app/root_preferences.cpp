/*
 * Puts the language and the theme mode in force at construction, then again at each change the two
 * providers report. A third subscription ties the desktop's appearance handler to this object;
 * that handler re-reads the mode and acts only when it is "system".
 */
#include "app/root_preferences.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/desktop_appearance.h"
#include "core/platform/platform_registry.h"
#include "core/localization/qt_translations.h"
#include "core/providers/theme_mode_notifier.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_switch.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QPointer>
#include <QWidget>

namespace {
void setLocale(AppLanguage language)
{
    QLocale::setDefault(QLocale(language == AppLanguage::french ? QLocale::French : QLocale::English));
    QtTranslations::apply(language);
}

void applyLanguage(AppLanguage language)
{
    // Set first, so that widgets handling the events below already find the new locale and Qt's
    // own translations.
    setLocale(language);
    // Qt's own signal for a change of language: widgets re-read their texts in
    // changeEvent, and custom-painted ones repaint. Posted, so that every
    // provider derived from the language has followed it by then.
    for (QWidget* widget : QApplication::allWidgets()) {
        // The event queue owns and deletes a posted event, so each widget needs one of its own.
        QCoreApplication::postEvent(widget, new QEvent(QEvent::LanguageChange));
        widget->update();
    }
}

void applyThemeMode(ThemeMode mode, QWidget* root)
{
    const bool dark = mode == ThemeMode::system ? RootPreferences::systemIsDark() : mode == ThemeMode::dark;
    ThemeSwitch::apply(AppTheme::theme(dark), root ? root->window() : nullptr);
}
} // namespace

bool RootPreferences::systemIsDark()
{
    // A static local is filled once, on the first call, and keeps its value after the theme has
    // changed the palette.
    static const bool paletteDark = AppTheme::isDark(QGuiApplication::palette());
    if (const std::shared_ptr<DesktopAppearance>& appearance = Platform::current().appearance) {
        if (const std::optional<bool> dark = appearance->prefersDark())
            return *dark;
    }
    return paletteDark;
}

RootPreferences::RootPreferences(QWidget* root)
{
    // Called for that first palette read alone, so it must stay ahead of applyThemeMode().
    systemIsDark();
    ProviderContainer& container = ProviderContainer::current();
    setLocale(container.read(localizationProvider));
    applyThemeMode(container.read(themeModeProvider), nullptr);
    m_language =
        container.listen(localizationProvider, [](AppLanguage, AppLanguage next) { applyLanguage(next); });
    // The pointer turns null if the root widget goes first, and the theme is then applied with no
    // window.
    m_themeMode =
        container.listen(themeModeProvider, [root = QPointer<QWidget>(root)](ThemeMode, ThemeMode next) {
            applyThemeMode(next, root);
        });
    if (const std::shared_ptr<DesktopAppearance>& appearance = Platform::current().appearance) {
        appearance->setChangeHandler([root = QPointer<QWidget>(root)] {
            const ThemeMode mode = ProviderContainer::current().read(themeModeProvider);
            if (mode == ThemeMode::system)
                applyThemeMode(mode, root);
        });
        // Holds the platform object weakly: its handler is cleared if it still exists, and this
        // subscription does not keep it alive.
        m_desktopAppearance = Subscription([weak = std::weak_ptr<DesktopAppearance>(appearance)] {
            if (const std::shared_ptr<DesktopAppearance> followed = weak.lock())
                followed->setChangeHandler({});
        });
    }
}
