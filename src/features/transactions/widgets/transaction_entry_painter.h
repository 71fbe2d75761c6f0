#pragma once
// Drawing helpers shared by the delegates of the transaction lists: the
// category tile of a row, a category's chip, and one line of text cut with an
// ellipsis.
#include "core/models/category_visual.h"

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

namespace TransactionEntryPainter {
// A circle (or a rounded square when `radius` > 0) tinted with the visual's
// colour, the category's photo when it is already loaded, the glyph centred.
void paintTile(QPainter& painter, const QRectF& box, const CategoryVisual& visual, bool dark,
               qreal radius = 0);
// The rounded pill behind a category's name, filled with `color`.
void paintChip(QPainter& painter, const QRectF& box, const QColor& color);
// `text` on one line in `rect`, elided at the end.
void paintText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
               const QColor& color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
QFont font(qreal pixelSize, int weight);
} // namespace TransactionEntryPainter
