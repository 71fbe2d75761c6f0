/*
 * Tells a click from a long press with one single-shot timer. A left press starts it, a release
 * while it still runs is a click, and its timeout is the long press. A context menu request stops
 * the timer and reports a long press at once, while the confirm keys skip it and report a click.
 */
#include "features/ask_zelk/widgets/chat_pressable.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

ChatPressable::ChatPressable(QWidget* parent) : QWidget(parent)
{
    m_hold.setSingleShot(true);
    m_hold.setInterval(kLongPressMs);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        m_longPressed = true;
        if (onLongPress)
            onLongPress();
    });
}

void ChatPressable::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_longPressed = false;
        m_hold.start();
    }
    QWidget::mousePressEvent(event);
}

void ChatPressable::mouseReleaseEvent(QMouseEvent* event)
{
    // A stopped timer means this press has already been reported as a long press, or a context
    // menu took it over, so the release must not click too. Letting go outside the box cancels the
    // click.
    if (event->button() == Qt::LeftButton && m_hold.isActive()) {
        m_hold.stop();
        if (!m_longPressed && rect().contains(event->position().toPoint()) && onClick)
            onClick();
    }
    QWidget::mouseReleaseEvent(event);
}

void ChatPressable::contextMenuEvent(QContextMenuEvent* event)
{
    m_hold.stop();
    if (onLongPress) {
        onLongPress();
        event->accept();
        return;
    }
    QWidget::contextMenuEvent(event);
}

void ChatPressable::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (onClick && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        // The click may close the sheet that holds this box.
        const std::function<void()> click = onClick;
        click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Lets a style sheet paint the box.
void ChatPressable::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
