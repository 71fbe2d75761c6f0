#include "app/root_preferences.h"

#include "core/localization/localization_notifier.h"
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
    setLocale(language);
    // Qt's own signal for a change of language: widgets re-read their texts in
    // changeEvent, and custom-painted ones repaint. Posted, so that every
    // provider derived from the language has followed it by then.
    for (QWidget* widget : QApplication::allWidgets()) {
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
    static const bool dark = AppTheme::isDark(QGuiApplication::palette());
    return dark;
}

RootPreferences::RootPreferences(QWidget* root)
{
    systemIsDark();
    ProviderContainer& container = ProviderContainer::current();
    setLocale(container.read(localizationProvider));
    applyThemeMode(container.read(themeModeProvider), nullptr);
    m_language =
        container.listen(localizationProvider, [](AppLanguage, AppLanguage next) { applyLanguage(next); });
    m_themeMode =
        container.listen(themeModeProvider, [root = QPointer<QWidget>(root)](ThemeMode, ThemeMode next) {
            applyThemeMode(next, root);
        });
}
