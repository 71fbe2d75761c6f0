/*
 * Tries white first, then the fill's first colour, darkened step by step until it reads on every
 * colour of the fill.
 */
#include "ui/kit/desk_fill_ink.h"

#include "ui/theme/color_contrast.h"

#include <algorithm>

namespace {
bool readsOn(const QColor& ink, std::initializer_list<QColor> fill)
{
    return std::all_of(fill.begin(), fill.end(),
                       [&ink](const QColor& c) { return ColorContrast::ratio(ink, c) >= 4.5; });
}
} // namespace

QColor DeskFillInk::on(std::initializer_list<QColor> fill)
{
    const QColor white(Qt::white);
    if (fill.size() == 0 || readsOn(white, fill))
        return white;
    // Darker in lightness, hue and saturation kept, down to black at worst.
    QColor ink = fill.begin()->toHsl();
    // Each pass takes 0.02 off, so from a lightness of 0.5 black ends the loop after about 25.
    while (!readsOn(ink, fill) && ink.lightnessF() > 0)
        ink.setHslF(ink.hslHueF(), ink.hslSaturationF(), std::max(0.0f, ink.lightnessF() - 0.02f));
    return ink.toRgb();
}
