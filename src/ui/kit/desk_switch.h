#pragma once
// An on/off switch: a rounded track with a round white knob, the track filled
// when on. It keeps no state of its own choosing: a click (or Space) emits
// `changeRequested` with the other state and the owner sets it, so a switch
// backed by the server shows the stored state until the server has answered.
#include "ui/kit/desk_palette.h"

#include <QAbstractButton>
#include <QMarginsF>

// Each area keeps its own size and colours.
struct DeskSwitchLook {
    QSize size = {36, 20};
    // Between the widget's edge and the track.
    QMarginsF inset = {1, 1, 1, 1};
    QColor on = DeskPalette::accent();
    QColor offLight = QColor(0xFFD1D1D6);
    QColor offDark = QColor(0xFF3A3A3C);
    // How much of the track's opacity is left while disabled.
    qreal disabledOpacity = 0.45;
    QColor disabledKnob = Qt::white;
};

class DeskSwitch : public QAbstractButton {
    Q_OBJECT
  public:
    explicit DeskSwitch(bool on, DeskSwitchLook look = {}, QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return isChecked(); }

    QSize sizeHint() const override { return m_look.size; }

  signals:
    void changeRequested(bool on);

  protected:
    void paintEvent(QPaintEvent* event) override;
    // The owner moves the switch, not the click.
    void nextCheckState() override {}

  private:
    DeskSwitchLook m_look;
};
