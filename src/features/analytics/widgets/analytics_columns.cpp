/*
 * Lays two panels out in one box layout and flips its direction when a resize crosses the width
 * limit. The layout's own direction is the only record of the current arrangement, so sideBySide()
 * reads it back.
 */
#include "features/analytics/widgets/analytics_columns.h"

#include <QBoxLayout>
#include <QResizeEvent>

AnalyticsColumns::AnalyticsColumns(QWidget* left, QWidget* right, QWidget* parent)
    : QWidget(parent), m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    m_layout->addWidget(left, 1);
    m_layout->addWidget(right, 1);
}

bool AnalyticsColumns::sideBySide() const
{
    return m_layout->direction() == QBoxLayout::LeftToRight;
}

void AnalyticsColumns::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void AnalyticsColumns::arrange(int width)
{
    const auto direction = width >= kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Most resizes stay on one side of the limit and end here; 900 still gives a row, 899 stacks.
    if (m_layout->direction() == direction)
        return;
    m_layout->setDirection(direction);
    // Stacked panels keep their own heights; side by side they share the taller one.
    for (int i = 0; i < m_layout->count(); ++i)
        m_layout->setStretch(i, direction == QBoxLayout::LeftToRight ? 1 : 0);
}
