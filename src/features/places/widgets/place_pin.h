#pragma once
// The red location pin of the maps, with a soft drop shadow. It takes no
// input, so the map under it stays draggable.
#include <QWidget>

class PlacePin : public QWidget {
    Q_OBJECT
  public:
    explicit PlacePin(int size, QWidget* parent = nullptr);
    // Places the pin so that its tip stands on `point` of its parent.
    void setTip(QPoint point);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_size;
};
