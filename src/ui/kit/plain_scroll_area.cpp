#include "ui/kit/plain_scroll_area.h"

#include <QResizeEvent>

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
    const QWidget* content = widget();
    if (!content)
        return {0, 2 * frameWidth()};
    QSize hint = content->sizeHint();
    // Once laid out, content whose height follows its width (a wrapping row) asks for its lines at the
    // width it has, more than its one-line hint.
    if (content->hasHeightForWidth() && testAttribute(Qt::WA_Resized))
        hint.setHeight(std::max(hint.height(), content->heightForWidth(viewport()->width())));
    return {hint.width(), hint.height() + 2 * frameWidth()};
}

void PlainScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (m_fitContent && event->size().width() != event->oldSize().width() && widget() &&
        widget()->hasHeightForWidth())
        updateGeometry();
}
