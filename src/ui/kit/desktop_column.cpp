/*
 * Keeps one child in a centred column of limited width. Resizing, a new child and a new maximum
 * all set the child's geometry from columnRect(), and the optional decoration is painted into the
 * same rectangle.
 */
#include "ui/kit/desktop_column.h"

#include <QChildEvent>
#include <QPainter>
#include <cmath>

DesktopColumn::DesktopColumn(qreal maxWidth, QWidget* child, std::optional<DeskDecoration> decoration,
                             QWidget* parent)
    : QWidget(parent), m_maxWidth(maxWidth), m_decoration(std::move(decoration))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setChild(child);
}

void DesktopColumn::setChild(QWidget* child)
{
    if (m_child == child)
        return;
    m_child = child;
    if (child) {
        child->setParent(this);
        child->setGeometry(columnRect());
        // setParent() hides a widget, so it has to be shown again.
        child->show();
    }
}

void DesktopColumn::setMaxWidth(qreal maxWidth)
{
    m_maxWidth = maxWidth;
    if (m_child)
        m_child->setGeometry(columnRect());
    update();
}

QRect DesktopColumn::columnRect() const
{
    // Infinity can't be converted to int, so it is handled apart. A width of 1000 with a maximum
    // of 600.5 gives 600 px starting at x 200.
    const int w = std::isinf(m_maxWidth) ? width() : qMin(width(), int(std::floor(m_maxWidth)));
    return {(width() - w) / 2, 0, w, height()};
}

QSize DesktopColumn::sizeHint() const
{
    return m_child ? m_child->sizeHint() : QSize();
}

QSize DesktopColumn::minimumSizeHint() const
{
    return {0, 0};
}

void DesktopColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(columnRect());
}

void DesktopColumn::paintEvent(QPaintEvent*)
{
    if (!m_decoration)
        return;
    QPainter painter(this);
    m_decoration->paint(painter, columnRect());
}

void DesktopColumn::childEvent(QChildEvent* event)
{
    // Forgets a child that was deleted or moved to another parent, so the next resize doesn't use
    // a stale pointer.
    if (event->removed() && event->child() == m_child)
        m_child = nullptr;
    QWidget::childEvent(event);
}
