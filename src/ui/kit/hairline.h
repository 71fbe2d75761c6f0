#pragma once
// A 1 px divider in the desktop hairline colour (black at 8 % light, white at
// 10 % dark), optionally inset from its ends.
#include <QWidget>

class Hairline : public QWidget {
    Q_OBJECT
  public:
    static QColor color(bool dark);
    explicit Hairline(Qt::Orientation orientation = Qt::Horizontal, int inset = 0, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Qt::Orientation m_orientation;
    int m_inset;
};
