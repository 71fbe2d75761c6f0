#pragma once
// The fixed palette of the desk page kit: main and muted text, the accent of
// filled buttons and settings icons, the danger colour of destructive actions
// and the hairline of borders and dividers.
#include "ui/kit/desk_tone.h"
#include "ui/kit/hairline.h"

struct DeskPalette {
    static QColor text(bool dark) { return DeskTone::text(dark); }
    static QColor muted(bool dark) { return DeskTone::muted(dark); }
    static QColor accent() { return QColor(0xFF0A66C2); }
    static QColor danger(bool dark) { return dark ? QColor(0xFFFFAEA7) : QColor(0xFFC0262C); }
    static QColor hairline(bool dark) { return Hairline::color(dark); }
};
