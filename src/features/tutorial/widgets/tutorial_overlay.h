#pragma once
// What the user sees while a tour plays: the window dimmed except for a
// spotlight around the step's control, a pulsing ring on it, and the step's
// card beside it. The control is found by its tour key (object name), brought
// into view in its scrolling areas, and followed while it moves: as its
// layout or the window places it, found again by its key as soon as the page
// rebuilds it (its holders lay out again), and every 400 ms for one built
// later. Escape or skip stops; Right/Return/Next go on (the last step ends the
// tour); Left goes back.
// A user who types (a printable key, Backspace) puts the tour off: it closes
// and the key goes on to the page's field.
#include "features/tutorial/models/tutorial_step.h"
#include "ui/widgets/modal_layer.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <optional>
#include <tuple>

class QTimer;
class QVariantAnimation;
class TutorialCard;

class TutorialOverlay : public ModalLayer {
    Q_OBJECT
  public:
    static constexpr int kMeasureIntervalMs = 400;
    static constexpr int kSpotlightMs = 320;
    static constexpr int kPulseMs = 1400;
    static constexpr qreal kDimOpacity = 0.74;

    // How a tour ended, as its result (ModalLayer::result) tells.
    enum class Ending { completed, stopped, putOff };
    static Ending endingOf(const QVariant& result);

    // Covers the window of `context` above its routes; null when there is none.
    static TutorialOverlay* open(QWidget* context, QList<TutorialStep> steps, bool desktop);

    // Where the desktop card goes in a window of `size`, for a card `cardHeight` high.
    static QRect desktopCardRect(QSize size, std::optional<QRectF> spotlight, int cardHeight);
    // The spotlight of `step` in `host`'s coordinates: none when its control is
    // missing, hidden or entirely off the window.
    static std::optional<QRectF> measure(const TutorialStep& step, const QWidget* host);

    int index() const { return m_index; }
    const TutorialStep& step() const { return m_steps[m_index]; }
    int stepCount() const { return m_steps.size(); }
    bool isMoving() const { return m_moving; }
    // The spotlight shown now (none while moving).
    std::optional<QRectF> spotlight() const { return m_moving ? std::nullopt : m_rect; }
    TutorialCard* card() const { return m_card; }

    void next();
    void previous();
    // Skip or Escape: the tour ends unfinished (its result is false).
    void close();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void placePanel() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    TutorialOverlay(QWidget* context, QList<TutorialStep> steps, bool desktop);
    // Leaves the screen with `ending` as the result; returns the page's control
    // that has the focus then, or none.
    QWidget* finish(Ending ending);
    QCoro::Task<void> goTo(int index);
    void remeasure();
    // Measures once the events queued now have run: a page that rebuilds the control hides the old one
    // and lays the new one out in the same turn.
    void remeasureSoon();
    // Watches the step's control and the widgets that hold it, whose moves move it.
    void follow(QWidget* control);
    void showState();
    void animateSpotlightTo(const QRectF& target);
    void fadeCardOnNewPlace();

    QPointer<QWidget> m_page;
    QList<TutorialStep> m_steps;
    bool m_desktop;
    int m_index = 0;
    std::optional<QRectF> m_rect;
    bool m_moving = true;
    QRectF m_shown; // the animated spotlight on screen
    qreal m_pulse = 1;
    TutorialCard* m_card;
    QTimer* m_timer;
    QVariantAnimation* m_spotAnimation;
    QVariantAnimation* m_pulseAnimation;
    QVariantAnimation* m_cardFade;
    QList<QPointer<QWidget>> m_followed;
    bool m_remeasurePending = false;
    // What places the card: the step, whether it has a spotlight, and whether that lies in the upper half.
    std::tuple<int, bool, bool> m_cardKey{-1, false, false};
};
