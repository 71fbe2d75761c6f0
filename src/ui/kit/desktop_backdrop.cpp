/*
 * Fills just the exposed area with one opaque colour, which is why WA_OpaquePaintEvent can spare
 * Qt from erasing the background first.
 */
#include "ui/kit/desktop_backdrop.h"

#include "ui/theme/app_theme.h"

#include <QPaintEvent>
#include <QPainter>

DesktopBackdrop::DesktopBackdrop(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("desktopBackdrop"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DesktopBackdrop::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), color(AppTheme::isDark(this)));
}
