/*
 * Runs the stored action when the left button is released inside the widget, if an action was
 * given.
 */
#include "ui/kit/tap_area.h"

#include <QMouseEvent>

TapArea::TapArea(std::function<void()> onTap, QWidget* parent) : QWidget(parent), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

void TapArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}
