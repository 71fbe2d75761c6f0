#include "ui/kit/plain_scroll_area.h"

#include "ui/kit/scroll_cue.h"

#include <QResizeEvent>

PlainScrollArea::PlainScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent)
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
        content->installEventFilter(this);
    }
    setWidget(content);
    ScrollCue::attach(this);
}

QSize PlainScrollArea::sizeHint() const
{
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

bool PlainScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // The content laid itself out anew (a row added, a text grown): the layouts above hear of the height
    // it now asks for, as they would of a child of their own.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        if (const QSize hint = sizeHint(); hint != m_askedFor) {
            m_askedFor = hint;
            updateGeometry();
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void PlainScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (event->size().width() != event->oldSize().width() && widget() && widget()->hasHeightForWidth())
        updateGeometry();
}
