#pragma once
// A layer over the whole window of its opener that holds one secondary page
// (a sheet, a picker, the crop screen). It catches every click, keeps the
// keyboard focus inside, and ends with exactly one result: the value given to
// pop, or nothing when the user dismissed it (a click beside the panel or
// Escape, when dismissible) or the window went. The result reaches the opener
// at once; the exit animation plays after it. Subclasses place the panel and
// animate it.
#include "ui/widgets/page_navigator.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

// The one result of a layer; it outlives the layer for the opener waiting on it.
class ModalLayerResult : public QObject {
    Q_OBJECT
  public:
    bool done = false;
    QVariant value;
    void complete(const QVariant& result);
  signals:
    void finished();
};

class ModalLayer : public QWidget, public PageNavigator {
    Q_OBJECT
  public:
    ~ModalLayer() override;

    bool canPop() const override { return !m_closing; }
    bool maybePop(const QVariant& result = {}) override;
    void pop(const QVariant& result = {}) override;
    // Asked before a close request; answers whether the page may close.
    void setPopGuard(std::function<bool()> guard) { m_guard = std::move(guard); }

    // Completes when the layer closes, with the value given to pop or a null value.
    QCoro::Task<QVariant> result() const;
    bool isClosing() const { return m_closing; }
    QWidget* panel() const { return m_panel; }

    // Where a layer opened from `opener` goes: the widget that holds the
    // desktop layout scope above it (so that the page sees the scope and stays
    // under the lock screen), else the opener's window.
    static QWidget* hostFor(QWidget* opener);
    // The open layers over `host`, bottom first.
    static QList<ModalLayer*> openOn(const QWidget* host);
    // Closes every layer open in `window`, the top one first, with no result.
    static void closeAllIn(const QWidget* window);

  signals:
    void closed(const QVariant& result);

  protected:
    // Covers hostFor(opener).
    ModalLayer(QWidget* opener, bool dismissible);

    // The panel the page sits in; clicks outside it count as clicks on the barrier.
    void setPanel(QWidget* panel);
    // The control the page asked focus for before it was put in the layer:
    // moving it there took its request away, the layer gives the focus back on open.
    void keepFocusRequest(QWidget* page);
    // Where the focus goes when the layer opens.
    QWidget* initialFocus() const;
    // Shows the layer on top and plays the entrance; subclasses call it once built.
    void open();

    // Puts the panel in place for the layer's current size.
    virtual void placePanel() = 0;
    virtual void animateIn() {}
    // Plays the exit, then calls `done`.
    virtual void animateOut(std::function<void()> done) { done(); }

    // What lies under the layer, drawn without it and the layers above it.
    QImage snapshotBelow() const;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    static QCoro::Task<QVariant> awaitState(std::shared_ptr<ModalLayerResult> state);
    void focusFirst();

    bool m_dismissible;
    bool m_closing = false;
    QWidget* m_panel = nullptr;
    QPointer<QWidget> m_previousFocus;
    QPointer<QWidget> m_askedFocus;
    std::function<bool()> m_guard;
    std::shared_ptr<ModalLayerResult> m_state;
};

// A layer's result read as T: nothing when the layer gave nothing or a value
// of another type.
template <typename T> std::optional<T> modalResultAs(const QVariant& value)
{
    if constexpr (std::is_same_v<T, QVariant>) {
        if (value.isValid())
            return value;
        return std::nullopt;
    } else {
        if (!value.isValid() || !value.canConvert<T>())
            return std::nullopt;
        return value.value<T>();
    }
}
