/*
 * Draws the pin as a red glyph over three faint black copies of itself, in a widget slightly
 * taller than the glyph's square.
 */
#include "features/places/widgets/place_pin.h"

#include "ui/theme/material_icons.h"

#include <QPainter>

namespace {
const QColor kPinRed(0xFFE53935);
} // namespace

PlacePin::PlacePin(int size, QWidget* parent) : QWidget(parent), m_size(size)
{
    setObjectName(QStringLiteral("placePin"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(size, size + size / 8);
}

void PlacePin::setTip(QPoint point)
{
    // The glyph's tip sits a little above the bottom of its square.
    move(point.x() - m_size / 2, point.y() - m_size + m_size / 12);
}

void PlacePin::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, m_size, m_size);
    // The copies go from the farthest and faintest to the nearest and darkest, with alpha 22, 44
    // and 66.
    for (int spread = 3; spread >= 1; --spread)
        MaterialIcons::paint(painter, square.translated(0, spread), QStringLiteral("place"),
                             QColor(0, 0, 0, 22 * (4 - spread)), m_size);
    MaterialIcons::paint(painter, square, QStringLiteral("place"), kPinRed, m_size);
}
