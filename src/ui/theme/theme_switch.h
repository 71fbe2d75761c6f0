#pragma once
// Puts a theme in force for the whole application: palette, Inter as the
// application font and the component style sheet. With a window given, the
// change cross-fades over it for 200 ms instead of flipping at once (unless
// motion is reduced). Widgets that pick colours in code follow it through
// ThemeFollow.
#include "ui/theme/app_theme.h"

#include <QPointer>

class QWidget;

class ThemeSwitch {
  public:
    static constexpr int kDurationMs = 200;
    // `animateOver` may be null, or hidden: the theme then applies at once.
    static void apply(const ThemeData& theme, QWidget* animateOver = nullptr);
};
