/*
 * Follows the application's events through one filter on qApp and turns left-button drags into
 * scroll bar moves. A press only records the widget, its scrollable area and the bar values. A
 * move past the drag distance picks an axis, cancels the press in the widget and then scrolls, and
 * the release that ends such a drag is swallowed. The members describe one press at a time, and
 * each new press starts them afresh. The same filter hides the bars of an area when it is polished
 * and reveals focus that moved by other means than a click.
 */
#include "ui/kit/drag_scrolling.h"

#include "ui/kit/scroll_cue.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <cstdlib>

namespace {
constexpr char kKeepsDrags[] = "keepsDrags";

bool inFileDialog(const QWidget* widget)
{
    return qobject_cast<const QFileDialog*>(widget->window()) != nullptr;
}

// A press on these starts a selection or moves a value, never a scroll.
bool keepsItsDrags(const QWidget* widget)
{
    // Parents count too, because the press often lands on an inner widget, such as the viewport of
    // a text edit. The window itself is tested before the walk stops, so a mark on a dialog covers
    // its content but one on the dialog's parent does not.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
            qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
            qobject_cast<const QAbstractSlider*>(w) || w->property(kKeepsDrags).toBool())
            return true;
        if (const auto* label = qobject_cast<const QLabel*>(w);
            label && (label->textInteractionFlags() & Qt::TextSelectableByMouse))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// Content that fits leaves minimum and maximum equal, so there is nothing to drag; a null bar
// counts the same.
bool canScroll(const QScrollBar* bar)
{
    return bar && bar->maximum() > bar->minimum();
}
} // namespace

void DragScrolling::install()
{
    // The guarded pointer becomes null when the application deletes its child, so the check does
    // not rely on a dead filter. A call made before the application exists does nothing and can be
    // repeated later.
    static QPointer<DragScrolling> installed;
    if (installed || !qApp)
        return;
    installed = new DragScrolling(qApp);
    qApp->installEventFilter(installed);
}

DragScrolling::DragScrolling(QObject* parent) : QObject(parent) {}

void DragScrolling::keepDrags(QWidget* widget)
{
    widget->setProperty(kKeepsDrags, true);
}

QAbstractScrollArea* DragScrolling::scrollableFor(QWidget* widget)
{
    if (!widget || inFileDialog(widget) || keepsItsDrags(widget))
        return nullptr;
    // The innermost area that can move wins: from a list that fits inside a longer page, the walk
    // goes on to the page. Only what lies under an area's viewport counts, and the walk ends at
    // the window, so a dialog never scrolls the page behind it.
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
        if (area && area->viewport() == w &&
            (canScroll(area->verticalScrollBar()) || canScroll(area->horizontalScrollBar())))
            return area;
    }
    return nullptr;
}

bool DragScrolling::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Polish:
        if (auto* area = qobject_cast<QAbstractScrollArea*>(watched); area && !inFileDialog(area)) {
            // The bars are hidden but keep their ranges and values, which the drag reads and sets.
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // A drag moves the content by as many pixels as the pointer, not by rows.
            if (auto* view = qobject_cast<QAbstractItemView*>(area)) {
                view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
                view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
            }
            ScrollCue::attach(area);
        }
        break;
    case QEvent::FocusIn:
        // Focus the keyboard or the program moved; a click lands on what shows already.
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::MouseFocusReason:
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            break;
        default:
            if (watched->isWidgetType())
                ScrollCue::reveal(static_cast<QWidget*>(watched));
        }
        break;
    case QEvent::MouseButtonPress:
        // An application filter also sees events sent to QWindow objects, which must not be cast
        // to QWidget.
        if (watched->isWidgetType())
            return press(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseMove:
        if (watched->isWidgetType())
            return move(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
        if (watched->isWidgetType())
            return release(static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
    return false;
}

bool DragScrolling::press(QWidget* widget, QMouseEvent* event)
{
    // A press travels up to the parents that ignore it: only its first stop counts.
    if (event->timestamp() == m_pressTime && m_pressed)
        return false;
    m_pressTime = event->timestamp();
    m_dragging = false;
    m_pressed = nullptr;
    m_area = nullptr;
    // The old state is already cleared here, so a press of another button also ends the tracking.
    if (event->button() != Qt::LeftButton)
        return false;
    QAbstractScrollArea* area = scrollableFor(widget);
    if (!area)
        return false;
    m_pressed = widget;
    m_area = area;
    m_start = event->globalPosition().toPoint();
    m_startValues = {area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()};
    m_axes = {};
    if (canScroll(area->horizontalScrollBar()))
        m_axes |= Qt::Horizontal;
    if (canScroll(area->verticalScrollBar()))
        m_axes |= Qt::Vertical;
    return false;
}

bool DragScrolling::move(QMouseEvent* event)
{
    if (!m_area || !(event->buttons() & Qt::LeftButton))
        return false;
    // Measured from the press, not from the last move: with a start value of 200, a pointer 30 px
    // higher gives 200 - (-30) = 230. Setting absolute values keeps rounding and the clamping at
    // the ends from adding up.
    const QPoint delta = event->globalPosition().toPoint() - m_start;
    if (!m_dragging) {
        if (delta.manhattanLength() < QApplication::startDragDistance())
            return false;
        // The drag goes the way the content can move; a sideways drag over a
        // list that only scrolls up and down stays the list's (a swipe).
        const bool vertical = std::abs(delta.y()) >= std::abs(delta.x());
        if (!(m_axes & (vertical ? Qt::Vertical : Qt::Horizontal))) {
            // Without an area, the later moves of this press return at once.
            m_area = nullptr;
            return false;
        }
        m_dragging = true;
        // The pressed view lets go as if released outside it: no click, no selection.
        if (m_pressed) {
            const QPointF outside(-100000, -100000);
            QMouseEvent cancel(QEvent::MouseButtonRelease, outside, m_pressed->mapToGlobal(outside),
                               Qt::LeftButton, Qt::NoButton, event->modifiers());
            // The sent release passes through this same filter. Without the flag, release() would
            // take it for the end of the drag, clear the area and keep it from the pressed view.
            m_cancelling = true;
            QCoreApplication::sendEvent(m_pressed, &cancel);
            m_cancelling = false;
        }
    }
    if (m_axes & Qt::Horizontal)
        m_area->horizontalScrollBar()->setValue(m_startValues.x() - delta.x());
    if (m_axes & Qt::Vertical)
        m_area->verticalScrollBar()->setValue(m_startValues.y() - delta.y());
    return true;
}

bool DragScrolling::release(QMouseEvent* event)
{
    if (m_cancelling || event->button() != Qt::LeftButton)
        return false;
    // Taken at its first stop, so that no view under the drag sees a click.
    const bool dragged = m_dragging && m_area;
    m_dragging = false;
    m_area = nullptr;
    m_pressed = nullptr;
    return dragged;
}
