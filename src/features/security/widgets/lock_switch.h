#pragma once
// The on/off switch of the lock settings, in the platform's style at 80 %
// size, its track blue when on. It shows the state it is given and asks its
// owner for a change, so it keeps the stored state until the owner has a new one.
#include <QAbstractButton>
#include <functional>

class LockSwitch : public QAbstractButton {
    Q_OBJECT
  public:
    explicit LockSwitch(std::function<void(bool on)> onChange, QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return m_on; }

    QSize sizeHint() const override { return QSize(41, 25); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool m_on = false;
};
