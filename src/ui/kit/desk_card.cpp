/*
 * Supplies the card's fill colour and paints its rounded shape, with an outline on request.
 */
#include "ui/kit/desk_card.h"

#include <QPainter>
#include <QPainterPath>

QColor deskCardColor(bool dark)
{
    return dark ? QColor(0xFF1C1C1E) : QColor(Qt::white);
}

void paintDeskCard(QPainter& painter, const QRectF& rect, bool dark, qreal radius, const QPen& outline)
{
    QPainterPath path;
    // The half pixel puts a 1 px outline exactly on the outermost pixels instead of across two.
    path.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(path, deskCardColor(dark));
    if (outline.style() == Qt::NoPen)
        return;
    painter.setPen(outline);
    painter.drawPath(path);
}
