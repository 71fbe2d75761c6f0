#pragma once
// The money in and out bar chart: two bars per day or month, a faint value
// grid with short labels on the left, dates underneath, and a tooltip on the
// bar under the pointer. Value labels and tooltips are off while amounts are
// hidden; the bars stay.
#include "features/analytics/utils/analytics_chart.h"

#include <QPair>
#include <QWidget>
#include <optional>

class QVariantAnimation;

class AnalyticsFlowsChart : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 240;
    static constexpr int kLeftLabels = 44;
    static constexpr int kBottomLabels = 24;

    explicit AnalyticsFlowsChart(QWidget* parent = nullptr);

    void setData(const AnalyticsChartSeries& series, const QString& currency, bool french,
                 bool amountsHidden);
    const AnalyticsChartSeries& series() const { return m_series; }

    // The texts on the value axis (none while amounts are hidden).
    QStringList valueLabels() const;
    // (bucket index, text) of every date under the bars.
    QList<QPair<int, QString>> dateLabels() const;
    qreal barWidth() const;
    qreal barGap() const;
    // Where the "in" or "out" bar of a bucket stands once its animation is over.
    QRectF barRect(int bucket, bool out) const;
    // The two lines of the tooltip for a pointer at `pos`; none off the bars or
    // while amounts are hidden.
    std::optional<QStringList> tooltipAt(const QPointF& pos) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QRectF plot() const;
    qreal yFor(double value) const;
    QRectF barRectWith(int bucket, bool out, double value) const;
    double shown(int bucket, bool out) const;

    AnalyticsChartSeries m_series;
    QList<ChartBucket> m_from; // the values the bars grow from
    QString m_currency;
    bool m_french = true;
    bool m_hidden = false;
    qreal m_progress = 1;
    std::optional<QPointF> m_pointer;
    QVariantAnimation* m_animation;
};
