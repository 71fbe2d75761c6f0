#include "ui/kit/plain_scroll_area.h"

PlainScrollArea::PlainScrollArea(QWidget* content, bool fitContent, QWidget* parent)
    : QScrollArea(parent), m_fitContent(fitContent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // Content taller than the area scrolls instead of being squeezed below what it asks for.
    if (content) {
        QSizePolicy policy = content->sizePolicy();
        policy.setVerticalPolicy(QSizePolicy::Minimum);
        content->setSizePolicy(policy);
    }
    setWidget(content);
}

QSize PlainScrollArea::sizeHint() const
{
    if (!m_fitContent)
        return QScrollArea::sizeHint();
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    return {content.width(), content.height() + 2 * frameWidth()};
}
