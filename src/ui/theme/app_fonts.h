#pragma once
// The two font families of the app: Inter for text and Material Icons for
// glyphs. Both come from the system packages; a missing family falls back to
// the system font (text) and to empty glyphs (icons). Nothing is fetched.
#include <QFont>
#include <QString>

namespace AppFonts {
// Registers the families with QFontDatabase once; cheap on later calls.
void ensureLoaded();
// "Inter" when available, else the system's default family.
QString textFamily();
// "Material Icons" when available, else an empty string.
QString iconFamily();
// Inter at a pixel size and a CSS-like weight (400, 500, 600, 700, 800).
QFont text(qreal pixelSize, int cssWeight = 400);
QFont::Weight weightFor(int cssWeight);
} // namespace AppFonts
