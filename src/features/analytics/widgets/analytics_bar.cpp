/*
 * Paints a rounded track across the widget and, over it, a fill as wide as the given ratio, with
 * the track colour chosen from the theme at each paint.
 */
#include "features/analytics/widgets/analytics_bar.h"

#include "features/analytics/widgets/analytics_colors.h"
#include "ui/theme/app_theme.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

// The finite test comes first because clamping does not remove NaN; 1.4 becomes a full bar.
AnalyticsBar::AnalyticsBar(qreal ratio, QColor color, int height, QWidget* parent)
    : QWidget(parent), m_ratio(std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0.0), m_color(color)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AnalyticsBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = height() / 2.0;
    painter.setBrush(AnalyticsColors::track(AppTheme::isDark(this)));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    if (m_ratio <= 0)
        return;
    painter.setBrush(m_color);
    // A ratio of 0.25 on a width of 200 fills 50 from the left.
    painter.drawRoundedRect(QRectF(0, 0, width() * m_ratio, height()), radius, radius);
}
