#pragma once
// Holds one widget and plays its entrance once: after a delay it fades in
// while sliding from an offset (a fraction of its own size) to its place.
#include <QEasingCurve>
#include <QPointF>
#include <QWidget>

class QGraphicsOpacityEffect;
class QSequentialAnimationGroup;

class EntranceReveal : public QWidget {
    Q_OBJECT
  public:
    struct Effect {
        int delayMs = 0;
        int durationMs = 500;
        QPointF slideFrom; // fraction of the child's size: (0, 0.08) starts 8 % of its height below
        QEasingCurve curve = QEasingCurve::OutCubic;
    };

    EntranceReveal(QWidget* child, const Effect& effect, QWidget* parent = nullptr);

    void play();
    // Jumps to the end (used when motion is reduced and by screenshots).
    void finish();
    bool hasPlayed() const { return m_played; }
    QWidget* child() const { return m_child; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void apply(qreal t);
    QWidget* m_child;
    Effect m_effect;
    QGraphicsOpacityEffect* m_opacity;
    QSequentialAnimationGroup* m_group;
    qreal m_t = 0;
    bool m_played = false;
};
