#pragma once
// A thin rounded bar filled from the left by a ratio, on the page's track colour.
#include <QColor>
#include <QWidget>

class AnalyticsBar : public QWidget {
    Q_OBJECT
  public:
    AnalyticsBar(qreal ratio, QColor color, int height, QWidget* parent = nullptr);
    qreal ratio() const { return m_ratio; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    qreal m_ratio;
    QColor m_color;
};
