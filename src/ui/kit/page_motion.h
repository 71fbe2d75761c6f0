#pragma once
// Plays a page's entrance or exit without touching its layout: the page is
// drawn from a snapshot, faded, moved and scaled over the animation, and shown
// live again at the end. `progress` runs 0 → 1 when opening, 1 → 0 when closing.
// The keys typed into an opening page while it is hidden are held and reach
// its control at the end. With reduced motion nothing is played: the end
// state applies at once.
#include <QEasingCurve>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QVariantAnimation;

class PageMotion : public QWidget {
    Q_OBJECT
  public:
    // Slide up from 25 % of the height below (fast-out-slow-in) while fading in (ease-in).
    static PageMotion* fadeUpwards(QWidget* page, bool opening, int durationMs,
                                   std::function<void()> done = {});
    // Fade with the curve and scale from 97 % around the centre: 310 ms opening
    // with the cubic (0.24, 1.0, 0.4, 1.0), 175 ms closing with ease-in.
    static PageMotion* glass(QWidget* page, bool opening, std::function<void(qreal)> onTick = {},
                             std::function<void()> done = {});
    static QEasingCurve emphasizedCurve();
    ~PageMotion() override;

    qreal progress() const { return m_progress; }
    void finish();

  protected:
    void paintEvent(QPaintEvent* event) override;
    // Holds the keys the window gets while an opening page that had them is hidden.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Style { FadeUpwards, Glass };
    PageMotion(QWidget* page, Style style, bool opening, int durationMs, QEasingCurve curve,
               std::function<void(qreal)> onTick, std::function<void()> done);
    void setProgress(qreal t);

    QPointer<QWidget> m_page;
    // The page's control that had the keys when it was hidden for the motion,
    // and where Qt moved them then: the control gets them back at the end
    // unless something else took them meanwhile.
    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_focusWhileHidden;
    // What was typed while the page had the keys but was hidden.
    std::vector<std::unique_ptr<QKeyEvent>> m_heldKeys;
    Style m_style;
    bool m_opening;
    QPixmap m_snapshot;
    qreal m_progress;
    QVariantAnimation* m_animation;
    std::function<void(qreal)> m_onTick;
    std::function<void()> m_done;
};
