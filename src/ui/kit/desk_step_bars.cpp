/*
 * Draws equal segments across the width and colours them by comparing their index with the current
 * step.
 */
#include "ui/kit/desk_step_bars.h"

#include "ui/kit/desk_palette.h"
#include "ui/theme/color_opacity.h"

#include <QPainter>
#include <QPainterPath>

// At least one segment, since paintEvent() divides by the count.
DeskStepBars::DeskStepBars(int count, qreal gap, QWidget* parent)
    : QWidget(parent), m_count(std::max(count, 1)), m_gap(gap)
{
    setFixedHeight(4);
}

void DeskStepBars::setStep(int step)
{
    if (step == m_step)
        return;
    m_step = step;
    update();
}

void DeskStepBars::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    const QColor later = withOpacity(DeskPalette::text(dark), dark ? 0.16 : 0.12);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Three segments with 6 px gaps in 312 px are 100 px each and start at 0, 106 and 212.
    const qreal width = (this->width() - m_gap * (m_count - 1)) / m_count;
    for (int i = 0; i < m_count; ++i) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(i * (width + m_gap), 0, width, height()), 2, 2);
        // The step is not clamped: below 0 no segment is in the accent, from the last index on
        // they all are.
        painter.fillPath(bar, i <= m_step ? DeskPalette::accent() : later);
    }
}
