#pragma once
// The theme mode (light, dark or following the system), stored in the
// preferences; dark until the user chooses.
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QString>

enum class ThemeMode { system, light, dark };

// "system", "light" or "dark".
QString themeModeName(ThemeMode mode);
// Dark for any name but "system" and "light".
ThemeMode themeModeFromName(const QString& name);

class ThemeModeNotifier : public StateNotifier<ThemeMode> {
  public:
    static inline const QString kThemeModeKey = QStringLiteral("theme_mode");

    ThemeModeNotifier();
    QCoro::Task<void> setTheme(ThemeMode mode);
    // Dark becomes light; light and system become dark.
    QCoro::Task<void> toggle();
};

extern const NotifierProvider<ThemeModeNotifier> themeModeProvider;
