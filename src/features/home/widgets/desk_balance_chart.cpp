/*
 * Draws a series as a line over a faded area and shows a tooltip for the point near the pointer.
 * The constructor fixes the series and its value range, and one mapping from index to pixel serves
 * both painting and hit testing, so the tooltip sits on the drawn line. Mouse events set or clear
 * the hovered index and ask for a repaint; the paint code reads that index. In hidden mode no
 * point is picked, so no balance is revealed.
 */
#include "features/home/widgets/desk_balance_chart.h"

#include "core/localization/app_locale.h"
#include "features/home/utils/home_texts.h"
#include "ui/theme/app_theme.h"

#include <QLinearGradient>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
const QColor kAccent(0xFF0A66C2);

QColor withAlpha(QColor color, qreal opacity)
{
    color.setAlphaF(opacity);
    return color;
}
} // namespace

DeskBalanceChart::DeskBalanceChart(QList<double> series, bool hidden, Formatter formatter, bool french,
                                   QDate today, QWidget* parent)
    : QWidget(parent), m_series(std::move(series)), m_hidden(hidden), m_formatter(std::move(formatter)),
      m_french(french), m_today(today)
{
    setObjectName(QStringLiteral("deskBalanceChart"));
    // Reads m_series, not `series`, which has been moved from by now. The range is computed once
    // because the series does not change afterwards.
    const auto range = HomeTexts::chartRange(m_series);
    m_lo = range.first;
    m_hi = range.second;
    // Without tracking Qt sends move events only while a button is held, and plain hovering would
    // pick nothing.
    setMouseTracking(!m_hidden);
}

QString DeskBalanceChart::tooltipDate(int index) const
{
    // Point x is the day (n − 1 − x) calendar days before today.
    const QDate day = m_today.addDays(index - (m_series.size() - 1));
    return appLocale(m_french).toString(day, m_french ? QStringLiteral("d MMM") : QStringLiteral("MMM d"));
}

QString DeskBalanceChart::tooltipValue(int index) const
{
    // The empty formatter is ruled out here as well, since calling an empty std::function throws.
    if (index < 0 || index >= m_series.size() || !m_formatter)
        return {};
    return m_formatter(m_series[index]);
}

QPointF DeskBalanceChart::pointAt(int index) const
{
    const qreal w = width();
    const qreal h = height();
    const qsizetype n = m_series.size();
    // A single point sits at x = 0; this also avoids dividing by n - 1 = 0.
    const qreal x = n <= 1 ? 0 : w * index / qreal(n - 1);
    // Widget y grows downwards, so the value is flipped: in a range of -15 to 115 and a height of
    // 130, the value 100 lands at y = 15.
    const qreal y = h - (m_series.value(index) - m_lo) / (m_hi - m_lo) * h;
    return {x, y};
}

void DeskBalanceChart::paintEvent(QPaintEvent*)
{
    if (m_series.size() < 2)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    QPainterPath line;
    line.moveTo(pointAt(0));
    for (int i = 1; i < m_series.size(); ++i)
        line.lineTo(pointAt(i));
    // The area is a copy closed along the bottom edge; the open `line` is stroked separately, so
    // no border appears at the sides or bottom.
    QPainterPath area = line;
    area.lineTo(width(), height());
    area.lineTo(0, height());
    area.closeSubpath();
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, withAlpha(kAccent, dark ? 0.30 : 0.16));
    fill.setColorAt(1, withAlpha(kAccent, 0));
    p.fillPath(area, fill);
    p.setPen(QPen(kAccent, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);

    if (!m_hovered || m_hidden)
        return;
    const QPointF point = pointAt(*m_hovered);
    p.setPen(QPen(withAlpha(kAccent, 0.25), 1));
    p.drawLine(QPointF(point.x(), 0), QPointF(point.x(), height()));
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(kAccent);
    p.drawEllipse(point, 4, 4);

    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    const QFontMetrics metrics(f);
    const QString first = tooltipDate(*m_hovered);
    const QString second = tooltipValue(*m_hovered);
    const int textWidth =
        qMin(120, qMax(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second)));
    const QSizeF box(textWidth + 32, metrics.height() * 2 + 16);
    QRectF tip(point.x() - box.width() / 2, point.y() - 16 - box.height(), box.width(), box.height());
    // Keeps the bubble inside the widget: 112 px wide around x = 300 in a 300 px chart, it moves
    // from left 244 to 188. The inner qMax keeps the upper bound from going below 0 when the chart
    // is narrower than the bubble.
    tip.moveLeft(qBound(0.0, tip.left(), qMax(0.0, width() - tip.width())));
    if (tip.top() < 0)
        tip.moveTop(0);
    QPainterPath bubble;
    bubble.addRoundedRect(tip, 8, 8);
    p.setPen(Qt::NoPen);
    p.fillPath(bubble, dark ? QColor(0xFF2A2D34) : QColor(0xFF1F2937));
    p.setPen(Qt::white);
    const QRectF inner = tip.adjusted(16, 8, -16, -8);
    p.drawText(QRectF(inner.left(), inner.top(), inner.width(), metrics.height()), Qt::AlignCenter,
               metrics.elidedText(first, Qt::ElideRight, int(inner.width())));
    p.drawText(QRectF(inner.left(), inner.top() + metrics.height(), inner.width(), metrics.height()),
               Qt::AlignCenter, metrics.elidedText(second, Qt::ElideRight, int(inner.width())));
}

void DeskBalanceChart::pick(qreal x)
{
    std::optional<int> nearest;
    // Starting the best distance at the limit makes it the cut-off too. The small excess over 10
    // keeps a point at exactly 10 px despite rounding.
    qreal best = 10.0001;
    for (int i = 0; i < m_series.size(); ++i) {
        const qreal distance = std::abs(pointAt(i).x() - x);
        // On a tie the later point wins. With points 50 px apart, x = 58 picks the one at 50,
        // while x = 75 picks none and clears the hover.
        if (distance <= best) {
            best = distance;
            nearest = i;
        }
    }
    // Repaints only when the picked point changes, not on every mouse move.
    if (nearest != m_hovered) {
        m_hovered = nearest;
        update();
    }
}

void DeskBalanceChart::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_hidden && m_series.size() >= 2)
        pick(event->position().x());
    QWidget::mouseMoveEvent(event);
}

void DeskBalanceChart::mousePressEvent(QMouseEvent* event)
{
    if (!m_hidden && m_series.size() >= 2)
        pick(event->position().x());
    QWidget::mousePressEvent(event);
}

void DeskBalanceChart::leaveEvent(QEvent* event)
{
    m_hovered.reset();
    update();
    QWidget::leaveEvent(event);
}
