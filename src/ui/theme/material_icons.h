#pragma once
// Glyphs of the Material Icons font, addressed by their name ("home",
// "receipt_long"). Names come from the table compiled into the App; the
// rounded or outlined styles the designs name map to the nearest glyph of the
// packaged font. An unknown name draws nothing.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

namespace MaterialIcons {
// The code point of `name`, or 0 when the font has no such glyph.
char32_t codePoint(const QString& name);
// The glyph as text, empty when unknown.
QString glyph(const QString& name);
// The icon font at a pixel size.
QFont font(qreal pixelSize);
// Paints the glyph centred in `rect` at `pixelSize`.
void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color, qreal pixelSize);
// A QIcon of the glyph for buttons and actions.
QIcon icon(const QString& name, const QColor& color, int pixelSize);
// A QIcon of the glyph whose colour is read each time it is drawn, from whether the theme in force is dark:
// the icon follows a switch of theme.
QIcon icon(const QString& name, std::function<QColor(bool dark)> color, int pixelSize);
} // namespace MaterialIcons
