/*
 * Draws paired in and out bars for each bucket over a value grid, with a tooltip for the bar under
 * the pointer. setData() stores the new series and the values to grow from, and the animation then
 * moves m_progress from 0 to 1, repainting at each tick. Painting uses the interpolated values
 * from shown(), while barRect() and tooltipAt() use the final ones. Both go through barRectWith(),
 * so they share the same horizontal layout.
 */
#include "features/analytics/widgets/analytics_flows_chart.h"

#include "core/localization/app_locale.h"
#include "core/localization/text_tables.h"
#include "features/analytics/utils/analytics_format.h"
#include "features/analytics/widgets/analytics_colors.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/app_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
// Outlines a bar with a flat foot and rounded top corners. The radius is limited to half the width
// and to the full height, so a bar 0.5 high gets a radius of 0.5 and its curves do not dip below
// the foot.
QPainterPath topRounded(const QRectF& r, qreal radius)
{
    QPainterPath path;
    const qreal k = std::min({radius, r.width() / 2, r.height()});
    path.moveTo(r.bottomLeft());
    path.lineTo(r.left(), r.top() + k);
    path.quadTo(r.topLeft(), QPointF(r.left() + k, r.top()));
    path.lineTo(r.right() - k, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + k));
    path.lineTo(r.bottomRight());
    path.closeSubpath();
    return path;
}
} // namespace

AnalyticsFlowsChart::AnalyticsFlowsChart(QWidget* parent)
    : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    setFixedHeight(kHeight);
    // Without tracking, move events arrive only while a button is held, and the tooltip would not
    // follow a plain hover.
    setMouseTracking(true);
    m_animation->setDuration(150);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toReal();
        update();
    });
}

void AnalyticsFlowsChart::setData(const AnalyticsChartSeries& series, const QString& currency, bool french,
                                  bool amountsHidden)
{
    const bool changed = series.buckets != m_series.buckets || series.axisTop != m_series.axisTop;
    // Bars grow from where they stood when the buckets are the same days, else from 0.
    m_from.clear();
    if (series.buckets.size() == m_series.buckets.size() && series.perDay == m_series.perDay) {
        for (int i = 0; i < m_series.buckets.size(); ++i) {
            ChartBucket b = m_series.buckets[i];
            b.in = shown(i, false);
            b.out = shown(i, true);
            m_from.append(b);
        }
    }
    // Replaced only after the loop above, because shown() reads the old series through m_series.
    m_series = series;
    m_currency = currency;
    m_french = french;
    m_hidden = amountsHidden;
    // Only new buckets or a new axis top animate. A change of currency, language or hiding alone
    // shows at once, and a hidden widget takes its final values directly.
    if (changed && isVisible()) {
        m_progress = 0;
        m_animation->stop();
        m_animation->start();
    } else {
        m_progress = 1;
    }
    update();
}

double AnalyticsFlowsChart::shown(int bucket, bool out) const
{
    const ChartBucket& to = m_series.buckets[bucket];
    const double target = out ? to.out : to.in;
    const double from = bucket < m_from.size() ? (out ? m_from[bucket].out : m_from[bucket].in) : 0;
    return from + (target - from) * m_progress;
}

QStringList AnalyticsFlowsChart::valueLabels() const
{
    if (m_hidden)
        return {};
    QStringList labels;
    // Stops just short of the top, which is appended once below: step 50 and top 100 give 0, 50,
    // 100. The small tolerance keeps rounding from producing the top twice. gridStep must be above
    // 0 whenever axisTop is, or the loop has no end.
    for (int i = 0; i * m_series.gridStep < m_series.axisTop - 1e-9; ++i)
        labels.append(analyticsCompact(i * m_series.gridStep));
    labels.append(analyticsCompact(m_series.axisTop));
    return labels;
}

QList<QPair<int, QString>> AnalyticsFlowsChart::dateLabels() const
{
    QList<QPair<int, QString>> labels;
    const int n = int(m_series.buckets.size());
    // Daily labels are thinned so that they do not crowd: 31 days are labelled at indices 0, 5, 10
    // and so on up to 30, longer ranges at every seventh day. Months are all labelled.
    const int every = m_series.perDay ? (n <= 31 ? 5 : 7) : 1;
    for (int i = 0; i < n; i += every)
        labels.append(
            {i, analyticsDate(m_series.buckets[i].first,
                              m_series.perDay ? QStringLiteral("d MMM") : QStringLiteral("MMM"), m_french)});
    return labels;
}

qreal AnalyticsFlowsChart::barWidth() const
{
    // Width depends on the number of buckets, not on the widget's width: days are 6 wide up to 31
    // buckets, then 3; months are 16 wide up to 6 buckets, then 10.
    const bool few = m_series.buckets.size() <= (m_series.perDay ? 31 : 6);
    if (m_series.perDay)
        return few ? 6 : 3;
    return few ? 16 : 10;
}

qreal AnalyticsFlowsChart::barGap() const
{
    return m_series.perDay ? 1 : 3;
}

// The area for bars, 208 high from y 8 to y 216. Its width stops at 0 when the widget is narrower
// than the label column.
QRectF AnalyticsFlowsChart::plot() const
{
    return QRectF(kLeftLabels, 8, std::max(0, width() - kLeftLabels), kHeight - 8 - kBottomLabels);
}

qreal AnalyticsFlowsChart::yFor(double value) const
{
    const QRectF area = plot();
    // An axis top of 0 is replaced by 1 to avoid a division by zero. Values are clamped to the
    // axis, so half the top lands at y 112 and a negative value sits on the baseline.
    const double top = m_series.axisTop > 0 ? m_series.axisTop : 1;
    return area.bottom() - area.height() * std::clamp(value / top, 0.0, 1.0);
}

QRectF AnalyticsFlowsChart::barRectWith(int bucket, bool out, double value) const
{
    const QRectF area = plot();
    // Each bucket gets an equal slot and its two bars meet around the slot's centre. With 30 days
    // in a plot 600 wide, the first centre is 44 + 10 = 54, the in bar covers 47.5 to 53.5 and the
    // out bar 54.5 to 60.5.
    const qreal slot = area.width() / std::max<qsizetype>(1, m_series.buckets.size());
    const qreal centre = area.left() + slot * (bucket + 0.5);
    const qreal w = barWidth();
    const qreal left = out ? centre + barGap() / 2 : centre - barGap() / 2 - w;
    const qreal top = yFor(value);
    return QRectF(left, top, w, area.bottom() - top);
}

QRectF AnalyticsFlowsChart::barRect(int bucket, bool out) const
{
    const ChartBucket& b = m_series.buckets[bucket];
    return barRectWith(bucket, out, out ? b.out : b.in);
}

std::optional<QStringList> AnalyticsFlowsChart::tooltipAt(const QPointF& pos) const
{
    if (m_hidden)
        return std::nullopt;
    for (int i = 0; i < m_series.buckets.size(); ++i) {
        for (bool out : {false, true}) {
            QRectF r = barRect(i, out);
            // A thin or empty bar is still easy to point at.
            r.setTop(std::min(r.top(), r.bottom() - 6));
            // The extra pixel on each side makes daily bars overlap across their gap of 1; the in
            // bar is tested first and wins there.
            if (!r.adjusted(-1, 0, 1, 0).contains(pos))
                continue;
            const ChartBucket& b = m_series.buckets[i];
            const QString date =
                analyticsDate(b.first,
                              m_series.perDay ? zelkText(m_french, QStringLiteral("eeee_mmmm_d"))
                                              : QStringLiteral("MMMM y"),
                              m_french);
            // paintEvent() reads entries 0 and 1 directly, so a result must hold both lines.
            return QStringList{
                date, withColon(zelkText(m_french, out ? QStringLiteral("out") : QStringLiteral("in")),
                                analyticsMoney(out ? b.out : b.in, m_currency, false), m_french)};
        }
    }
    return std::nullopt;
}

void AnalyticsFlowsChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    const QRectF area = plot();
    const QColor secondary = AnalyticsColors::secondary(dark);
    const QFont small = DeskTextStyle(11).font();
    painter.setFont(small);

    // Grid lines at every step, with their labels unless amounts are hidden.
    const QStringList labels = valueLabels();
    int index = 0;
    // The index runs in step with valueLabels(). The tolerance keeps a line at the top when
    // repeated addition lands slightly above it.
    for (double v = 0; v < m_series.axisTop + 1e-9; v += m_series.gridStep, ++index) {
        const qreal y = std::round(yFor(v)) + 0.5;
        painter.setPen(QPen(AnalyticsColors::track(dark), 1));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        if (index < labels.size()) {
            painter.setPen(secondary);
            painter.drawText(QRectF(0, y - 8, kLeftLabels - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                             labels[index]);
        }
    }
    // The top is labelled even where no grid line falls on it: with step 40 and top 100, lines
    // stand at 0, 40 and 80, and 100 is written here.
    if (!labels.isEmpty()) {
        painter.setPen(secondary);
        painter.drawText(QRectF(0, area.top() - 8, kLeftLabels - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                         labels.last());
    }

    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_series.buckets.size(); ++i) {
        for (bool out : {false, true}) {
            const QRectF r = barRectWith(i, out, shown(i, out));
            // Zero and clamped negative values have no height and are not drawn.
            if (r.height() <= 0)
                continue;
            painter.setBrush(out ? AnalyticsColors::bad(dark) : AnalyticsColors::good(dark));
            painter.drawPath(topRounded(r, 2));
        }
    }

    painter.setPen(secondary);
    const qreal slot = area.width() / std::max<qsizetype>(1, m_series.buckets.size());
    for (const auto& [i, text] : dateLabels()) {
        // Must match the slot arithmetic in barRectWith() or dates drift away from their bars.
        const qreal centre = area.left() + slot * (i + 0.5);
        painter.drawText(QRectF(centre - 40, area.bottom() + 4, 80, kBottomLabels - 4), Qt::AlignCenter,
                         text);
    }

    if (!m_pointer)
        return;
    // Looked up again at each paint, so new data under a resting pointer changes the tooltip too.
    // It is drawn last to lie over the bars and dates.
    const std::optional<QStringList> tip = tooltipAt(*m_pointer);
    if (!tip)
        return;
    QFont bold = DeskTextStyle(12, 600).font();
    const QFontMetricsF first(bold);
    const QFontMetricsF second(DeskTextStyle(12, 400).font());
    const qreal w = std::max(first.horizontalAdvance((*tip)[0]), second.horizontalAdvance((*tip)[1])) + 20;
    const qreal h = first.height() + second.height() + 16;
    QRectF box(m_pointer->x() - w / 2, m_pointer->y() - h - 12, w, h);
    // Keeps the box inside the widget sideways. The inner maximum keeps the clamp's bounds in
    // order when the box is wider than the widget; the box then starts at 0.
    box.moveLeft(std::clamp(box.left(), 0.0, std::max(0.0, width() - w)));
    box.moveTop(std::max(0.0, box.top()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(AnalyticsColors::tooltip(dark));
    painter.drawRoundedRect(box, 8, 8);
    painter.setPen(Qt::white);
    painter.setFont(bold);
    painter.drawText(box.adjusted(10, 8, -10, 0), Qt::AlignLeft | Qt::AlignTop, (*tip)[0]);
    painter.setFont(DeskTextStyle(12, 400).font());
    painter.drawText(box.adjusted(10, 8 + first.height(), -10, 0), Qt::AlignLeft | Qt::AlignTop, (*tip)[1]);
}

void AnalyticsFlowsChart::mouseMoveEvent(QMouseEvent* event)
{
    m_pointer = event->position();
    update();
}

void AnalyticsFlowsChart::leaveEvent(QEvent*)
{
    m_pointer.reset();
    update();
}
