#pragma once
// The fixed palette of the desk page kit: main and muted text, the accent of
// filled buttons and its lighter tone for texts and icons on dark surfaces,
// the danger colour of destructive actions and the hairline of borders and dividers.
#include "ui/kit/desk_tone.h"
#include "ui/kit/hairline.h"
#include "ui/theme/app_theme.h"

struct DeskPalette {
    static QColor text(bool dark) { return DeskTone::text(dark); }
    static QColor muted(bool dark) { return DeskTone::muted(dark); }
    static QColor accent() { return AppTheme::brand(); }
    // Texts and icons in the accent: the accent itself reads at 3:1 on the dark surfaces, this at 4.5:1 and
    // more.
    static QColor accentText(bool dark) { return AppTheme::accentText(dark); }
    // The light tone reads at 4.5:1 on the glass too, whose grey-blue over the backdrop is far from white.
    static QColor danger(bool dark) { return dark ? QColor(0xFFFFAEA7) : QColor(0xFF961A1F); }
    // The red of a destructive filled button under its white label, in both themes.
    static QColor dangerFill() { return QColor(0xFFC0262C); }
    static QColor hairline(bool dark) { return Hairline::color(dark); }
};
