/*
 * Paints the round avatar in layers: a gradient disc, a smaller plain disc that leaves 2 px of it
 * showing as the ring, then the logo clipped to the inner disc. Colours are looked up at each
 * paint, so a repaint follows the theme.
 */
#include "features/guided_setup/widgets/zelk_avatar.h"

#include "features/guided_setup/widgets/setup_colors.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
const QImage& logo()
{
    static const QImage image(QStringLiteral(":/assets/logo/logo.png"));
    return image;
}
} // namespace

ZelkAvatar::ZelkAvatar(qreal size, QWidget* parent) : QWidget(parent), m_size(size)
{
    // Rounded up so that a fractional size is not cut off at the right and bottom edges.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
}

void ZelkAvatar::paintEvent(QPaintEvent*)
{
    const SetupColors colors = SetupColors::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, m_size, m_size);
    QLinearGradient ring(box.topLeft(), box.bottomRight());
    ring.setColorAt(0, colors.tone(SetupColors::accent()));
    ring.setColorAt(1, colors.tone(SetupColors::accentEnd()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ring);
    painter.drawEllipse(box);
    const QRectF inner = box.adjusted(2, 2, -2, -2);
    painter.setBrush(colors.dark ? QColor(0xFF0F0F0F) : QColor(Qt::white));
    painter.drawEllipse(inner);
    // At size 40 the margin is 5.6, so the logo is a 28.8 px square whose corners lie about 20.4
    // px from the centre, beyond the inner disc's radius of 18. The clip keeps them off the ring.
    const qreal margin = 0.14 * m_size;
    const QRectF image = box.adjusted(margin, margin, -margin, -margin);
    QPainterPath clip;
    clip.addEllipse(inner);
    painter.setClipPath(clip);
    if (!logo().isNull())
        painter.drawImage(image, logo());
}
