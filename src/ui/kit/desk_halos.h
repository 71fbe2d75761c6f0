#pragma once
// The halo background: the window backdrop with two soft brand-blue glows in
// opposite corners. Behind a glass route opened first and the lock screen.
#include <QWidget>

class DeskHalos : public QWidget {
    Q_OBJECT
  public:
    explicit DeskHalos(bool dark, QWidget* parent = nullptr);
    static void paint(QPainter& painter, const QRectF& box, bool dark);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool m_dark;
};
