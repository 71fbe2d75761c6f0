#pragma once
// A small on/off switch that shows a state it is given and asks its owner
// for a change on a click, so that it keeps showing the stored state until
// the owner has a new one.
#include <QAbstractButton>
#include <functional>

class RuleSwitch : public QAbstractButton {
    Q_OBJECT
  public:
    explicit RuleSwitch(std::function<void(bool on)> onChange, QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return m_on; }

    QSize sizeHint() const override { return QSize(36, 20); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool m_on = false;
};
