/*
 * Turns one box look into either painted pixels or a style-sheet rule. Both forms read an invalid
 * colour as an absent fill or border.
 */
#include "ui/kit/desk_decoration.h"

#include "ui/theme/color_opacity.h"

#include <QPainter>
#include <QPainterPath>

namespace {
QString rgba(const QColor& c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}
} // namespace

void DeskDecoration::paint(QPainter& painter, const QRectF& rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A 1 px pen is centred on its path, so half a pixel comes off each side to keep the border
    // inside the rect: 100 px wide gives a 99 px path whose stroke spans 0 to 100.
    const QRectF box = border.isValid() ? rect.adjusted(0.5, 0.5, -0.5, -0.5) : rect;
    painter.setPen(border.isValid() ? QPen(border, 1) : Qt::NoPen);
    painter.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
    painter.drawRoundedRect(box, radius, radius);
    painter.restore();
}

QString DeskDecoration::styleSheet() const
{
    return QStringLiteral("background:%1;border:%2;border-radius:%3px;")
        .arg(fill.isValid() ? rgba(fill) : QStringLiteral("transparent"),
             border.isValid() ? QStringLiteral("1px solid ") + rgba(border) : QStringLiteral("none"))
        .arg(radius);
}

DeskDecoration glassControlDecoration(bool dark, qreal radius)
{
    return {dark ? QColor(0xFF262626) : QColor(Qt::white), dark ? whiteAt(0.10) : blackAt(0.06), radius};
}
