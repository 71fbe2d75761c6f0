#pragma once
// A widget painted in the same colours whatever the theme (the photo crop's
// black, the map's tiles, the onboarding pictures) says so where it is built. Any other surface follows the
// theme: no pure white in the dark theme, no pure black in the light one.
#include <QColor>

class QWidget;

namespace DeskFixedSurface {
// Declares `widget`, and whatever lies on it, as fixed in colour by design.
void declare(QWidget* widget);
// Whether `widget` or one of its parents was declared.
bool declared(const QWidget* widget);
// The colour `widget` draws a text or icon in: `chosen` as given on a surface fixed by design (a gold card's
// brown), else `themed`, the theme's tone of it.
QColor shownColor(const QWidget* widget, const QColor& chosen, const QColor& themed);
} // namespace DeskFixedSurface
