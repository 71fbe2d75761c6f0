#pragma once
// The colours of the entry screens (sign-in, recovery, registration): white on
// the blue entry surface inside the frame's entry panel, an ordinary light or
// dark set elsewhere.
#include <QColor>
#include <QString>

class QWidget;

struct EntryPalette {
    bool onBlue = false;
    QColor background;
    QColor foreground;
    QColor secondary;
    QColor fieldFill;
    QColor fieldBorder;
    QColor accent;
    QColor onAccent;
    QColor disabledBackground;
    QColor disabledForeground;
    QColor error;

    // The set of the blue entry surface.
    static EntryPalette onBlueSurface();
    // The set derived from the light or dark theme.
    static EntryPalette plain(bool dark);
    // The set for `widget`: the blue one when it sits in the entry panel.
    static EntryPalette of(const QWidget* widget);

    // "rgba(r,g,b,a)" for style sheets.
    static QString css(const QColor& color);

    bool operator==(const EntryPalette&) const = default;
};
