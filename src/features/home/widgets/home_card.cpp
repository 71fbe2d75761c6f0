#include "features/home/widgets/home_card.h"

#include <QPainter>
#include <QPainterPath>

void paintHomeCard(QPainter& painter, const QRectF& rect, bool dark)
{
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.fillPath(path, dark ? QColor(0xFF1C1C1E) : QColor(Qt::white));
    if (dark) {
        painter.setPen(QPen(QColor(255, 255, 255, 20), 1));
        painter.drawPath(path);
    }
}
