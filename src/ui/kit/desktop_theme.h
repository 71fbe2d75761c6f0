#pragma once
// The desktop theme, derived from the application theme in force: tighter
// density, a 52 px toolbar, 14 px button labels, and floating dialogs, menus,
// tooltips and snack bars on the desktop surface. The frame applies it to
// everything below it as a style sheet.
#include "ui/theme/app_theme.h"

#include <QSize>

struct DesktopThemeData {
    ThemeData base;  // the theme it was derived from, with the desktop text family
    QColor surface;  // S: 0xFF262626 dark, white light
    QColor hairline; // H: white at 12 % dark, black at 8 % light
    TextStyle buttonText;
    struct {
        QColor background, side, shadow;
        int radius = 14;
        int elevation = 24;
        TextStyle title, content;
        int insetX = 40; // from the window's left and right edges
        int insetY = 40;
    } dialog;
    struct {
        QColor background;
        int radius = 10;
        int elevation = 10;
        int width = 420;
        TextStyle content;
    } snackBar;
    struct {
        QColor color, side, shadow;
        int radius = 10;
        int paddingY = 4;
        int elevation = 12;
        TextStyle text;
    } menu;
    struct {
        QColor background;
        int radius = 6;
        int paddingX = 8;
        int paddingY = 4;
        int waitMs = 500;
        TextStyle text;
    } tooltip;
    struct {
        int toolbarHeight = 52;
        bool centerTitle = false;
        TextStyle title;
    } appBar;
    bool compactDensity = true;

    bool isDark() const { return base.isDark(); }
    QString styleSheet() const;
};

DesktopThemeData desktopTheme(const ThemeData& theme, QSize window);
// Horizontal inset of dialogs: max(40, (width - 460) / 2).
int desktopDialogInset(int windowWidth);
// Puts the desktop style hints in force (tooltip delay, compact metrics); idempotent.
void installDesktopStyle();
