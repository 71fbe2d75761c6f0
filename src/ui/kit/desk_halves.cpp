#include "ui/kit/desk_halves.h"

#include <QBoxLayout>
#include <QEvent>
#include <algorithm>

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

void DeskHalves::setReadableHalf(int width)
{
    m_readableHalf = width;
    place();
}

bool DeskHalves::isStacked() const
{
    return m_line->direction() == QBoxLayout::TopToBottom;
}

QSize DeskHalves::minimumSizeHint() const
{
    const auto least = [](const QWidget* half) {
        return half->isHidden() ? 0 : std::max(half->minimumSizeHint().width(), half->minimumWidth());
    };
    const int between = m_between && !m_between->isHidden() ? m_between->minimumSizeHint().width() : 0;
    return {std::max({least(m_first), least(m_second), between}), QWidget::minimumSizeHint().height()};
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
    // What a half needs at least, not what it shows now: a long name picked in a half is cut there (whole
    // in its tooltip) rather than moving every field under the mouse.
    const bool fits = !both || (std::max(m_readableHalf, m_first->minimumSizeHint().width()) <= half &&
                                std::max(m_readableHalf, m_second->minimumSizeHint().width()) <= half);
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
