/*
 * Delegates to the shared desk card painter, with a pen in dark mode.
 */
#include "features/home/widgets/home_card.h"

#include "ui/kit/desk_card.h"

#include <QPainter>

void paintHomeCard(QPainter& painter, const QRectF& rect, bool dark)
{
    paintDeskCard(painter, rect, dark, 16, dark ? QPen(QColor(255, 255, 255, 20), 1) : QPen(Qt::NoPen));
}
