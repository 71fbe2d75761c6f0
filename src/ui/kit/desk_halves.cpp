#include "ui/kit/desk_halves.h"

#include <QBoxLayout>
#include <QEvent>

DeskHalves::DeskHalves(QWidget* first, QWidget* second, int gap, QWidget* between, QWidget* parent)
    : QWidget(parent), m_line(new QBoxLayout(QBoxLayout::LeftToRight, this)), m_first(first),
      m_second(second), m_between(between)
{
    m_line->setContentsMargins(0, 0, 0, 0);
    m_line->setSpacing(gap);
    m_line->addWidget(first, 1);
    if (between)
        m_line->addWidget(between, 0, Qt::AlignBottom);
    m_line->addWidget(second, 1);
}

bool DeskHalves::isStacked() const
{
    return m_line->direction() == QBoxLayout::TopToBottom;
}

bool DeskHalves::event(QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}

void DeskHalves::place()
{
    const bool between = m_between && !m_between->isHidden();
    const int middle = between ? m_between->sizeHint().width() + m_line->spacing() : 0;
    const int half = (width() - m_line->spacing() - middle) / 2;
    const bool both = !m_first->isHidden() && !m_second->isHidden();
    const bool fits = !both || (m_first->sizeHint().width() <= half && m_second->sizeHint().width() <= half);
    const QBoxLayout::Direction direction = fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Only a change: each setting lays the line out again, and its height changes with it.
    if (m_line->direction() == direction)
        return;
    m_line->setDirection(direction);
    if (m_between)
        m_line->setAlignment(m_between, fits ? Qt::AlignBottom : Qt::AlignHCenter);
    updateGeometry();
    emit stackedChanged(!fits);
}
