#pragma once
// The rounded cards of home, the planning strips and the lists: white, or
// 0xFF1C1C1E in the dark theme, filled half a pixel inside their rect and
// outlined with `outline` (none unless given). Set antialiasing first.
#include <QColor>
#include <QPen>
#include <QRectF>

class QPainter;

QColor deskCardColor(bool dark);
void paintDeskCard(QPainter& painter, const QRectF& rect, bool dark, qreal radius,
                   const QPen& outline = QPen(Qt::NoPen));
