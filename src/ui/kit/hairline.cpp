/*
 * Draws a divider with a fixed thickness and a length left to the layout, picking its colour anew
 * on each paint from the current theme.
 */
#include "ui/kit/hairline.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QPainter>

QColor Hairline::color(bool dark)
{
    return dark ? whiteAt(0.10) : blackAt(0.08);
}

Hairline::Hairline(Qt::Orientation orientation, int inset, QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_inset(inset)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Hairline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // At 200 px wide with an inset of 16, the fill starts at 16 and is 168 long.
    const QRect line = m_orientation == Qt::Horizontal ? rect().adjusted(m_inset, 0, -m_inset, 0)
                                                       : rect().adjusted(0, m_inset, 0, -m_inset);
    painter.fillRect(line, color(AppTheme::isDark(this)));
}
