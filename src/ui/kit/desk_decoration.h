#pragma once
// A box look (fill, 1 px border, corner radius) that desktop widgets paint
// themselves or turn into a style-sheet rule.
#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

struct DeskDecoration {
    QColor fill;   // invalid: no fill
    QColor border; // invalid: no border
    qreal radius = 0;

    void paint(QPainter& painter, const QRectF& rect) const;
    // "background:…;border:…;border-radius:…;" for a style-sheet rule.
    QString styleSheet() const;
};

// The box of small toolbar-like controls: white or 0xFF262626, a hairline
// border, 12 px corners unless given.
DeskDecoration glassControlDecoration(bool dark, qreal radius = 12);
