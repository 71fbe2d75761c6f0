#pragma once
// A 6 px rounded progress bar whose value glides to each new value.
#include <QColor>
#include <QWidget>

class QVariantAnimation;

class SetupProgressBar : public QWidget {
    Q_OBJECT
  public:
    SetupProgressBar(QColor barColor, int durationMs, QWidget* parent = nullptr);
    void setValue(qreal value);
    // The value it is heading to.
    qreal value() const { return m_target; }
    qreal shownValue() const { return m_shown; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor m_bar;
    qreal m_target = -1;
    qreal m_shown = 0;
    QVariantAnimation* m_animation;
};
