/*
 * Holds the theme mode, starting from the name found in the preferences store and writing the name
 * back on each change. The two name functions convert in opposite directions and must agree on the
 * spellings.
 */
#include "core/providers/theme_mode_notifier.h"

#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"

QString themeModeName(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::system:
        return QStringLiteral("system");
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        break;
    }
    return QStringLiteral("dark");
}

ThemeMode themeModeFromName(const QString& name)
{
    if (name == u"system")
        return ThemeMode::system;
    if (name == u"light")
        return ThemeMode::light;
    // Unrecognised names end up as dark, so reading never fails.
    return ThemeMode::dark;
}

namespace {
ThemeMode storedThemeMode()
{
    const PreferencesStore* prefs = Platform::current().preferences.get();
    const std::optional<QString> name =
        prefs ? prefs->getString(ThemeModeNotifier::kThemeModeKey) : std::nullopt;
    return themeModeFromName(name.value_or(QString()));
}
} // namespace

ThemeModeNotifier::ThemeModeNotifier() : StateNotifier(storedThemeMode()) {}

QCoro::Task<void> ThemeModeNotifier::setTheme(ThemeMode mode)
{
    // Listeners are told before the store is touched, so the theme changes even when there is no
    // store.
    setState(mode);
    if (PreferencesStore* prefs = Platform::current().preferences.get()) {
        prefs->setValue(kThemeModeKey, themeModeName(mode));
        prefs->sync();
    }
    co_return;
}

QCoro::Task<void> ThemeModeNotifier::toggle()
{
    // Only dark turns to light; from system the result is dark.
    return setTheme(state() == ThemeMode::dark ? ThemeMode::light : ThemeMode::dark);
}

const NotifierProvider<ThemeModeNotifier> themeModeProvider;
