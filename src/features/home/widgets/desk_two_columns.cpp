#include "features/home/widgets/desk_two_columns.h"

#include <QBoxLayout>
#include <QResizeEvent>

DeskTwoColumns::DeskTwoColumns(QWidget* first, QWidget* second, bool stretch, QWidget* parent)
    : QWidget(parent), m_first(first), m_second(second), m_stretch(stretch),
      m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(20);
    m_layout->addWidget(first, 7);
    m_layout->addWidget(second, 5);
    arrange(kBreakpoint);
}

bool DeskTwoColumns::isSideBySide() const
{
    return m_layout->direction() == QBoxLayout::LeftToRight;
}

void DeskTwoColumns::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void DeskTwoColumns::arrange(int width)
{
    const bool side = width >= kBreakpoint;
    m_layout->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    const Qt::Alignment align = side && !m_stretch ? Qt::AlignTop : Qt::Alignment();
    m_layout->setAlignment(m_first, align);
    m_layout->setAlignment(m_second, align);
    m_layout->setStretch(0, side ? 7 : 0);
    m_layout->setStretch(1, side ? 5 : 0);
}
