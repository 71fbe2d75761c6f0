#pragma once
// A status capsule of the desktop planning views: a 12 px semibold label on
// its colour at 16 % (dark) or 10 % (light), the label mixed 12 % toward white
// (dark) or black (light).
#include <QColor>
#include <QWidget>

class PlanningStatusPill : public QWidget {
    Q_OBJECT
  public:
    PlanningStatusPill(const QString& label, QColor color, QWidget* parent = nullptr);
    QString label() const { return m_label; }
    QColor color() const { return m_color; }
    static QColor labelColor(QColor color, bool dark);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_label;
    QColor m_color;
};
