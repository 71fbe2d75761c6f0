/*
 * Paints a fixed ring whose sections share the circle in proportion to their amounts, then up to
 * three lines of text in its hole. Sections and texts are set once in the constructor, which also
 * turns the texts into the accessible name. Each paint sums the amounts afresh, and a sum of zero
 * gives a plain track-coloured ring instead.
 */
#include "features/analytics/widgets/analytics_donut.h"

#include "features/analytics/widgets/analytics_colors.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/spoken_amount.h"

#include <QPainter>
#include <QtMath>

AnalyticsDonut::AnalyticsDonut(QList<Section> sections, QStringList centre, QWidget* parent)
    : QWidget(parent), m_sections(std::move(sections)), m_centre(std::move(centre))
{
    setFixedSize(180, 180);
    // The hole is painted: its total is spoken here, as the label while masked.
    setAccessibleName(spokenText(m_centre.join(u' ')));
}

void AnalyticsDonut::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    const QPointF centre = QRectF(rect()).center();
    // A pen stroke is centred on its path, so the arc runs through the middle of the band: 64 + 11
    // = 75, with the outer edge at 86 of the 90 available.
    const qreal middle = kHoleRadius + kThickness / 2;
    const QRectF ring(centre.x() - middle, centre.y() - middle, 2 * middle, 2 * middle);

    double total = 0;
    for (const Section& s : m_sections)
        total += std::max(0.0, s.amount);
    if (total > 0) {
        // 2 px between sections, measured along the middle of the ring.
        const qreal gap = m_sections.size() > 1 ? qRadiansToDegrees(2.0 / middle) : 0;
        qreal start = 90; // Qt counts angles counter-clockwise from three o'clock
        for (const Section& s : m_sections) {
            const qreal span = 360.0 * std::max(0.0, s.amount) / total;
            const qreal drawn = span - gap;
            if (drawn > 0) {
                painter.setPen(QPen(s.color, kThickness, Qt::SolidLine, Qt::FlatCap));
                // Angles are in sixteenths of a degree and a negative span runs clockwise. Half
                // the gap is cut from each end, so a quarter section draws about 88.47 of its 90
                // degrees.
                painter.drawArc(ring, qRound((start - gap / 2) * 16), -qRound(drawn * 16));
            }
            // Advances by the full span even when the section was too small to draw, so later
            // sections keep their true places.
            start -= span;
        }
    } else {
        painter.setPen(QPen(AnalyticsColors::track(dark), kThickness, Qt::SolidLine, Qt::FlatCap));
        painter.drawEllipse(ring);
    }

    const DeskTextStyle styles[3] = {
        DeskTextStyle(11, 400, DeskTextTone::muted, AnalyticsColors::secondary(dark)), DeskTextStyle(20, 600),
        DeskTextStyle(11, 500, DeskTextTone::muted, AnalyticsColors::secondary(dark))};
    const qreal heights[3] = {16, 28, 16};
    qreal y = centre.y() - (heights[0] + heights[1] + heights[2]) / 2;
    for (int i = 0; i < 3 && i < m_centre.size(); ++i) {
        painter.setFont(styles[i].font());
        painter.setPen(styles[i].colorFor(dark));
        const QRectF line(centre.x() - kHoleRadius, y, 2 * kHoleRadius, heights[i]);
        painter.drawText(
            line, Qt::AlignCenter,
            painter.fontMetrics().elidedText(m_centre[i], Qt::ElideRight, int(line.width()) - 8));
        y += heights[i];
    }
}
