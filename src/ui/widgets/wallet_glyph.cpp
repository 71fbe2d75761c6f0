/*
 * Looks the glyph name up once, at construction, and paints it in a fixed square whose side is the
 * size rounded up, so 18.5 gives 19 pixels.
 */
#include "ui/widgets/wallet_glyph.h"

#include "core/utils/wallet_logos.h"
#include "ui/theme/material_icons.h"

#include <QPainter>
#include <cmath>

WalletGlyph::WalletGlyph(const QString& key, qreal size, const QColor& color, QWidget* parent)
    : QWidget(parent), m_glyph(WalletLogos::genericGlyph(key)), m_size(size), m_color(color)
{
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
}

void WalletGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    MaterialIcons::paint(painter, QRectF(rect()), m_glyph, m_color, m_size);
}
