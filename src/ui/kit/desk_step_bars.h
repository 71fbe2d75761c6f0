#pragma once
// A wizard's progress under its title: one rounded segment per step, those done and the current one in the
// accent, those to come faint. Its colours are read as it paints, so a switch of theme shows at once.
#include <QWidget>

class DeskStepBars : public QWidget {
    Q_OBJECT
  public:
    DeskStepBars(int count, qreal gap, QWidget* parent = nullptr);
    // The current step, from 0.
    void setStep(int step);
    int step() const { return m_step; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_count;
    qreal m_gap;
    int m_step = 0;
};
