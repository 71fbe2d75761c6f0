#pragma once
// The plain window background of the desktop: 0xFF1B1B1B dark, 0xFFF1F1F1 light.
#include <QWidget>

class DesktopBackdrop : public QWidget {
    Q_OBJECT
  public:
    static QColor color(bool dark) { return dark ? QColor(0xFF1B1B1B) : QColor(0xFFF1F1F1); }
    explicit DesktopBackdrop(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
