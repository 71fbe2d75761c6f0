/*
 * Turns pointer, focus and callback changes into one hover level between 0 and 1. The handlers set
 * their flag and call follow(), which works out the target and brings m_level there, at once or
 * through the animation, asking for a repaint as the level changes. A tap is a left press released
 * inside the view, or Enter or Space.
 */
#include "ui/kit/desk_hoverable.h"

#include "ui/kit/page_motion.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariantAnimation>

DeskHoverable::DeskHoverable(int animationMs, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    // With no duration m_animation stays null, which follow() reads as "switch at once".
    if (animationMs > 0) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(animationMs);
        m_animation->setEasingCurve(PageMotion::emphasizedCurve());
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_level = v.toReal();
            update();
        });
    }
}

void DeskHoverable::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(m_onTap ? Qt::TabFocus : Qt::NoFocus);
    follow();
}

void DeskHoverable::follow()
{
    const qreal target = isClickable() && (m_hovered || m_keyboardFocus) ? 1.0 : 0.0;
    if (!m_animation || !isVisible()) {
        // Stopped first, or its next step would overwrite the level set below.
        if (m_animation)
            m_animation->stop();
        m_level = target;
        update();
        return;
    }
    // An equal level is not enough: if the pointer leaves just after entering, the level may still
    // be 0 while the animation heads for 1, and it must be turned back.
    if (target == m_level && m_animation->state() != QAbstractAnimation::Running)
        return;
    m_animation->stop();
    // Starting from the level shown avoids a jump: turned back at 0.4, it fades from 0.4 to 0.
    m_animation->setStartValue(m_level);
    m_animation->setEndValue(target);
    m_animation->start();
}

void DeskHoverable::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    follow();
    QWidget::enterEvent(event);
}

void DeskHoverable::leaveEvent(QEvent* event)
{
    m_hovered = false;
    m_pressed = false;
    follow();
    QWidget::leaveEvent(event);
}

void DeskHoverable::mousePressEvent(QMouseEvent* event)
{
    if (isClickable() && event->button() == Qt::LeftButton) {
        m_pressed = true;
        // Keeps the press from going on to the parent widget.
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void DeskHoverable::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
    m_pressed = false;
    if (click && m_onTap) {
        event->accept();
        // The callback may close the page that holds this view.
        const std::function<void()> onTap = m_onTap;
        onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DeskHoverable::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_onTap && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        // Copied for the same reason as in mouseReleaseEvent; no member is touched after the call.
        const std::function<void()> onTap = m_onTap;
        onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DeskHoverable::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Only focus reached with the keyboard shows; a window's first focus does not.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    follow();
}

void DeskHoverable::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_keyboardFocus = false;
    follow();
}
