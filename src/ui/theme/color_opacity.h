#pragma once
// Colours given as "black at 8 %" in the designs.
#include <QColor>

inline QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(opacity);
    return color;
}
inline QColor blackAt(qreal opacity)
{
    return withOpacity(Qt::black, opacity);
}
inline QColor whiteAt(qreal opacity)
{
    return withOpacity(Qt::white, opacity);
}
