#pragma once
// The assistant's avatar: a circle with a 2 px accent gradient ring (in the
// accent's reading tone in the dark theme) around the application's logo on
// white (near black in the dark theme).
#include <QWidget>

class ZelkAvatar : public QWidget {
    Q_OBJECT
  public:
    explicit ZelkAvatar(qreal size, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    qreal m_size;
};
