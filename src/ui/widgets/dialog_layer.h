#pragma once
// The standard modal dialog of the window (pickers): the dialog centred over
// a dimmed window (black at 54 %), fading in and out in 150 ms, kept inside
// the desktop's dialog insets; a dialog opened from a row (its anchor) drops
// below that row instead, or above it when there is no room, inside the
// window. A click beside it or Escape dismisses it when dismissible; the
// dialog closes itself with a value through its navigator.
//
//   std::optional<QTime> time = co_await showAppDialog<QTime>([] { return new TimePickerDialog(t); }, this);
#include "ui/widgets/modal_layer.h"

#include <QPointer>
#include <functional>
#include <optional>

class QVariantAnimation;

class DialogLayer : public ModalLayer {
    Q_OBJECT
  public:
    static constexpr int kDurationMs = 150;
    static constexpr qreal kBarrierOpacity = 0.54;

    // Opens `dialog` over the window of `context`; the layer owns it.
    static DialogLayer* open(QWidget* dialog, QWidget* context, bool dismissible = true,
                             QWidget* anchor = nullptr);
    // Between the anchor and the dialog, and between the dialog and the window's edges.
    static constexpr int kAnchorGap = 6;
    static constexpr int kEdgeMargin = 12;

    QWidget* dialog() const { return panel(); }
    qreal progress() const { return m_t; }

  protected:
    void placePanel() override;
    void animateIn() override;
    void animateOut(std::function<void()> done) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    DialogLayer(QWidget* dialog, QWidget* context, bool dismissible, QWidget* anchor);
    void fade(qreal from, qreal to, std::function<void()> done);
    void place();
    // Where a dialog of `size` goes next to the anchor, or nothing when it has gone.
    std::optional<QPoint> anchoredAt(QSize size) const;
    QPointer<QWidget> m_anchor;
    bool m_followPending = false;
    QVariantAnimation* m_animation;
    qreal m_t = 1;
};

// Opens the dialog that `builder` makes and completes with the value it
// closed with, or nothing when it was dismissed or closed without one.
template <typename T = QVariant>
QCoro::Task<std::optional<T>> showAppDialog(std::function<QWidget*()> builder, QWidget* context,
                                            bool dismissible = true, QWidget* anchor = nullptr)
{
    DialogLayer* layer = DialogLayer::open(builder(), context, dismissible, anchor);
    co_return modalResultAs<T>(co_await layer->result());
}
