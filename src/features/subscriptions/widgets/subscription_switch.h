#pragma once
// An on/off switch: a rounded track with a round knob, accent-filled when on.
#include <QAbstractButton>

class SubscriptionSwitch : public QAbstractButton {
    Q_OBJECT
  public:
    explicit SubscriptionSwitch(bool on, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
