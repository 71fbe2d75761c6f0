#pragma once
// The line chart of the balance card: one point per day, the area under the
// line faded to transparent, no axes. While amounts show, hovering picks the
// nearest day (within 10 px) and shows its date and balance above it.
#include <QDate>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class DeskBalanceChart : public QWidget {
    Q_OBJECT
  public:
    using Formatter = std::function<QString(double)>;
    // `today` is the day of the last point.
    DeskBalanceChart(QList<double> series, bool hidden, Formatter formatter, bool french, QDate today,
                     QWidget* parent = nullptr);

    const QList<double>& series() const { return m_series; }
    std::optional<int> hovered() const { return m_hovered; }
    // The two lines of the tooltip of point `index`.
    QString tooltipDate(int index) const;
    QString tooltipValue(int index) const;
    QPointF pointAt(int index) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void pick(qreal x);

    QList<double> m_series;
    bool m_hidden;
    Formatter m_formatter;
    bool m_french;
    QDate m_today;
    double m_lo = 0;
    double m_hi = 1;
    std::optional<int> m_hovered;
};
