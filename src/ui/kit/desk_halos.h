#pragma once
// The halo background: the window backdrop with two soft brand-blue glows in
// opposite corners. Behind a glass route opened first and the lock screen.
#include <QWidget>

class DeskHalos : public QWidget {
    Q_OBJECT
  public:
    // Drawn in the theme in force at each paint.
    explicit DeskHalos(QWidget* parent = nullptr);
    static void paint(QPainter& painter, const QRectF& box, bool dark);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
