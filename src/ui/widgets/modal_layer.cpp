/*
 * Covers a host widget with a layer that holds a panel, takes the mouse and keyboard, and delivers
 * one result to whoever awaits it. A subclass supplies the placing and the animations; open()
 * places, shows and focuses the panel, and pop() gives the focus back, starts the way out and
 * completes the result. The result lives in a shared state apart from the layer, so a waiter can
 * still read it after the layer is deleted. User dismissal goes through maybePop(), which asks the
 * guard, while pop() closes without asking.
 */
#include "ui/widgets/modal_layer.h"

#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desktop_layout.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

void ModalLayerResult::complete(const QVariant& result)
{
    if (done)
        return;
    // Only the first completion counts. The value is stored before the signal because a waiting
    // coroutine may resume inside it and read the value at once.
    done = true;
    value = result;
    emit finished();
}

ModalLayer::ModalLayer(QWidget* opener, bool dismissible)
    : QWidget(hostFor(opener)), m_dismissible(dismissible), m_state(std::make_shared<ModalLayerResult>())
{
    setObjectName(QStringLiteral("modalLayer"));
    DeskKeyboard::markLayer(this);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    if (QWidget* window = parentWidget()) {
        // The layer is in no layout of the host, so it watches the host's resizes to keep covering
        // it.
        window->installEventFilter(this);
        setGeometry(window->rect());
    }
}

ModalLayer::~ModalLayer()
{
    // A layer destroyed without pop() still releases its waiter, with an invalid QVariant; after a
    // pop() this does nothing.
    m_state->complete({});
}

QWidget* ModalLayer::hostFor(QWidget* opener)
{
    // Takes the nearest widget, from the opener up to its window, that has a DesktopLayout as a
    // direct child, and otherwise the window itself. The search does not go past the window, and a
    // null opener gives no host.
    for (QWidget* w = opener; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (w->findChild<DesktopLayout*>(QString(), Qt::FindDirectChildrenOnly))
            return w;
    }
    return opener ? opener->window() : nullptr;
}

QList<ModalLayer*> ModalLayer::openOn(const QWidget* host)
{
    QList<ModalLayer*> layers;
    if (!host)
        return layers;
    for (QObject* child : host->children()) {
        if (auto* layer = qobject_cast<ModalLayer*>(child); layer && !layer->isClosing())
            layers.append(layer);
    }
    return layers;
}

void ModalLayer::closeAllIn(const QWidget* window)
{
    // An opener resumes inside pop and may close other layers itself.
    QList<QPointer<ModalLayer>> layers;
    for (ModalLayer* layer : window->findChildren<ModalLayer*>())
        layers.append(layer);
    // Goes backwards so that layers found later, such as those opened on top, close first. The
    // guarded pointers turn null if a resumed opener deletes a layer in the meantime. pop() is
    // used, so no guard can keep a layer open.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (*it && !(*it)->isClosing())
            (*it)->pop();
    }
}

void ModalLayer::setPanel(QWidget* panel)
{
    m_panel = panel;
    if (!panel)
        return;
    // Must come before setParent(), which would lose the request.
    keepFocusRequest(panel);
    panel->setParent(this);
}

void ModalLayer::keepFocusRequest(QWidget* page)
{
    // A hidden page's setFocus only marks the control; a new parent clears the mark.
    if (QWidget* asked = page->focusWidget(); asked && asked->focusPolicy() != Qt::NoFocus)
        m_askedFocus = asked;
}

QWidget* ModalLayer::initialFocus() const
{
    // A request remembered from before the reparenting wins if its control still exists and is
    // enabled; then comes what the panel itself reports. Null leaves the choice to focusFirst().
    if (m_askedFocus && m_askedFocus->isEnabled())
        return m_askedFocus;
    if (QWidget* asked = m_panel ? m_panel->focusWidget() : nullptr; asked && asked != m_panel)
        return asked;
    return nullptr;
}

void ModalLayer::open()
{
    // Recorded before the layer takes the focus, so pop() can return it. The panel is placed
    // before show() so that it does not first appear in the wrong spot.
    m_previousFocus = QApplication::focusWidget();
    placePanel();
    show();
    raise();
    focusFirst();
    animateIn();
}

QCoro::Task<QVariant> ModalLayer::result() const
{
    // Hands over the shared state instead of awaiting here, so that the coroutine keeps the state
    // alive and never touches the layer.
    return awaitState(m_state);
}

QCoro::Task<QVariant> ModalLayer::awaitState(std::shared_ptr<ModalLayerResult> state)
{
    // If the layer has already closed, the signal will not come again, so waiting for it would
    // never end.
    if (!state->done)
        co_await qCoro(state.get(), &ModalLayerResult::finished);
    co_return state->value;
}

bool ModalLayer::maybePop(const QVariant& result)
{
    // False means the layer stays as it was, either already closing or held by its guard; without
    // a guard it may always close.
    if (m_closing || (m_guard && !m_guard()))
        return false;
    pop(result);
    return true;
}

void ModalLayer::pop(const QVariant& result)
{
    if (m_closing)
        return;
    // Set first, so that a second pop() from a handler or another click returns at once. During
    // the animation the layer also lets mouse input through to what lies below.
    m_closing = true;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    DeskKeyboard::markLayer(this, false);
    // The earlier control gets the focus only if it still exists and is visible. Otherwise the
    // host takes it, but only when the focus is inside this layer, so a focus already moved
    // elsewhere is left alone.
    if (m_previousFocus && m_previousFocus->isVisible())
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    else if (hasFocus() || isAncestorOf(QApplication::focusWidget()))
        parentWidget() ? parentWidget()->setFocus(Qt::OtherFocusReason) : clearFocus();
    QPointer<ModalLayer> self(this);
    // The layer may be destroyed before the animation ends, so the callback checks a guarded
    // pointer.
    animateOut([self] {
        if (self)
            self->deleteLater();
    });
    // Last: the opener resumes here and may close the window with this layer.
    const std::shared_ptr<ModalLayerResult> state = m_state;
    // The local copy of the shared pointer keeps the state alive even if a handler of this signal
    // destroys the layer.
    emit closed(result);
    state->complete(result);
}

QImage ModalLayer::snapshotBelow() const
{
    const QWidget* host = parentWidget();
    if (!host || host->width() <= 0 || host->height() <= 0)
        return {};
    const qreal ratio = host->devicePixelRatioF();
    // The image is in device pixels: an 800 x 600 host at ratio 2 gives 1600 x 1200. Setting the
    // ratio on it lets the painting below use the host's own coordinates.
    QImage shot(host->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    shot.setDevicePixelRatio(ratio);
    shot.fill(host->palette().color(QPalette::Window));
    QPainter painter(&shot);
    // Draws the host without its children, which the loop then adds one by one in stacking order.
    // It stops at this layer, so neither the layer nor anything above it gets into the picture.
    const_cast<QWidget*>(host)->render(&painter, QPoint(), QRegion(host->rect()),
                                       QWidget::DrawWindowBackground);
    for (QObject* child : host->children()) {
        if (child == this)
            break;
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w->isVisible() && !w->isWindow())
            w->render(&painter, w->pos(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return shot;
}

bool ModalLayer::event(QEvent* event)
{
    // The panel's content asked for another size: it has no layout above it but ours.
    if (event->type() == QEvent::LayoutRequest)
        placePanel();
    return QWidget::event(event);
}

bool ModalLayer::eventFilter(QObject* watched, QEvent* event)
{
    // The new geometry leads to resizeEvent(), which places the panel again. The event is passed
    // on, so the host still handles its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ModalLayer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePanel();
}

void ModalLayer::mousePressEvent(QMouseEvent* event)
{
    // Accepted wherever it falls, so no press reaches the host. A missing or hidden panel makes
    // the whole layer count as barrier.
    event->accept();
    const bool onBarrier = !m_panel || !m_panel->isVisible() || !m_panel->geometry().contains(event->pos());
    if (onBarrier && m_dismissible && event->button() == Qt::LeftButton)
        maybePop();
}

void ModalLayer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_dismissible)
            maybePop();
        // Escape is used up even when the layer is not dismissible or its guard refuses, so it
        // cannot act on something behind.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ModalLayer::focusNextPrevChild(bool next)
{
    // A control that hides or is disabled hands the focus on inside the page, never to the window behind.
    if (QWidget* w = DeskKeyboard::nextStopIn(this, QApplication::focusWidget(), next))
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ModalLayer::focusFirst()
{
    // A control that asked for focus gets it; otherwise the page's first
    // field, its selected choice or its main action; otherwise the layer
    // holds it, so that Escape and Tab work without putting a button under Space.
    if (QWidget* asked = initialFocus())
        asked->setFocus(Qt::OtherFocusReason);
    else if (!m_panel || !DeskKeyboard::focusFirst(m_panel))
        setFocus(Qt::OtherFocusReason);
}
