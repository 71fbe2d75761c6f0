/*
 * Paints a rounded card behind whatever is laid out in it and turns a left-button release inside
 * its bounds into a call of the given action.
 */
#include "features/subscriptions/widgets/subscription_panel.h"

#include "ui/kit/desk_card.h"
#include "ui/theme/app_theme.h"

#include <QMouseEvent>
#include <QPainter>

SubscriptionPanel::SubscriptionPanel(const QString& name, qreal radius, std::function<void()> onTap,
                                     QWidget* parent)
    : QWidget(parent), m_radius(radius), m_onTap(std::move(onTap))
{
    setObjectName(name);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
}

void SubscriptionPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    paintDeskCard(painter, QRectF(rect()), dark, m_radius,
                  dark ? QPen(QColor(255, 255, 255, 22), 0.5) : QPen(QColor(0, 0, 0, 16), 1));
}

void SubscriptionPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging off the panel before letting go cancels the tap. The action is tested first because
    // calling an empty std::function throws.
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
}
