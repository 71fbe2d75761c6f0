#pragma once
// The card of home's state panels and goal picker: white, or dark grey with a
// faint outline, 16 px corners.
#include <QRectF>

class QPainter;

void paintHomeCard(QPainter& painter, const QRectF& rect, bool dark);
