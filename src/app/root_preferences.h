#pragma once
// What the root view takes from the global preferences: the language (the
// default locale, Qt's own texts, and every widget told to redraw its texts)
// and the theme mode, which in "system" mode follows the desktop's own choice
// as it changes.
#include "core/providers/subscription.h"

class QWidget;

class RootPreferences {
  public:
    // Applies both now and follows their changes while this object lives.
    explicit RootPreferences(QWidget* root);

    // The desktop's own appearance: what the platform says, else the palette
    // read before the application put its own in force.
    static bool systemIsDark();

  private:
    Subscription m_language;
    Subscription m_themeMode;
    Subscription m_desktopAppearance;
};
