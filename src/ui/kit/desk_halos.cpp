/*
 * Paints the backdrop colour over a box, then two radial glows on top; paint() is static, so the
 * same background can be drawn without a DeskHalos widget.
 */
#include "ui/kit/desk_halos.h"

#include "ui/kit/desktop_backdrop.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QPainter>
#include <QRadialGradient>

namespace {
// A glow centred at (x, y) in -1..1 box units, radius 0.9 of the shorter side.
void halo(QPainter& painter, const QRectF& box, qreal x, qreal y, qreal opacity)
{
    // In a 1000 by 600 box at the origin, (-0.8, -0.9) gives the centre (100, 30) and a radius of
    // 540.
    const QPointF centre(box.center().x() + x * box.width() / 2, box.center().y() + y * box.height() / 2);
    const qreal radius = 0.9 * qMin(box.width(), box.height());
    QRadialGradient gradient(centre, radius);
    const QColor brand(0xFF0A66C2);
    gradient.setColorAt(0, withOpacity(brand, opacity));
    // Past the radius the gradient keeps this clear end colour, so filling the whole box leaves
    // the rest unchanged.
    gradient.setColorAt(1, withOpacity(brand, 0));
    painter.fillRect(box, gradient);
}
} // namespace

DeskHalos::DeskHalos(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("deskHalos"));
}

void DeskHalos::paint(QPainter& painter, const QRectF& box, bool dark)
{
    painter.fillRect(box, DesktopBackdrop::color(dark));
    halo(painter, box, -0.8, -0.9, dark ? 0.28 : 0.16);
    halo(painter, box, 0.9, 0.8, dark ? 0.20 : 0.12);
}

void DeskHalos::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect(), AppTheme::isDark(this));
}
