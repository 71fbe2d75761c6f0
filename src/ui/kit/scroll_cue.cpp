#include "ui/kit/scroll_cue.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {
constexpr char kCue[] = "deskScrollCue";
constexpr char kOwnFade[] = "deskScrollCueOwnFade";

// How far `bar` may still go towards its start and its end.
std::pair<bool, bool> moreBeyond(const QScrollBar* bar)
{
    if (!bar || bar->maximum() <= bar->minimum())
        return {false, false};
    return {bar->value() > bar->minimum(), bar->value() < bar->maximum()};
}

// The band kept clear on each side of a widget brought into view: the fade's depth, less when the
// viewport is too short to hold both.
int clearance(int viewport, int widget)
{
    return std::clamp((viewport - widget) / 2, 0, ScrollCue::kDepth);
}

// The scroll value that shows [start, start + length) within a viewport of `span` from `value`, with
// `margin` on each side where it fits; `value` when it already shows.
int shownValue(int value, int span, int start, int length, int margin)
{
    if (start - margin >= value && start + length + margin <= value + span)
        return value;
    if (length + 2 * margin > span || start - margin < value)
        return start - margin;
    return start + length + margin - span;
}
} // namespace

ScrollCue::ScrollCue(QAbstractScrollArea* area) : QObject(area), m_area(area)
{
    for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, &ScrollCue::refresh);
        connect(bar, &QScrollBar::rangeChanged, this, &ScrollCue::refresh);
    }
    area->installEventFilter(this);
    refresh();
}

void ScrollCue::attach(QAbstractScrollArea* area)
{
    if (!area || area->property(kCue).toBool())
        return;
    area->setProperty(kCue, true);
    new ScrollCue(area);
}

void ScrollCue::paintsOwnFade(QAbstractScrollArea* area)
{
    area->setProperty(kOwnFade, true);
}

Qt::Edges ScrollCue::fadedEdges(const QAbstractScrollArea* area)
{
    const auto* cue = area ? area->findChild<ScrollCue*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return cue && (cue->m_fade || area->property(kOwnFade).toBool()) ? cue->m_edges : Qt::Edges();
}

void ScrollCue::paintFade(QPainter& painter, const QAbstractScrollArea* area, const QColor& surface)
{
    const Qt::Edges edges = fadedEdges(area);
    if (!edges)
        return;
    // The surface laid over the content from opaque at the edge to clear at the
    // fade's depth: the content turns transparent over the surface, as a mask would.
    // A QRectF's bottom and right lie on the far edge, one past the last pixel.
    const QRectF view = area->viewport()->rect();
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    const qreal depth = std::min<qreal>(kDepth, (vertical ? view.height() : view.width()) / 4.0);
    QColor clear = surface;
    clear.setAlpha(0);
    const auto band = [&](QPointF edge, QPointF inside, const QRectF& rect) {
        QLinearGradient gradient(edge, inside);
        gradient.setColorAt(0, surface);
        gradient.setColorAt(1, clear);
        painter.fillRect(rect, gradient);
    };
    if (edges & Qt::TopEdge)
        band(view.topLeft(), {view.left(), view.top() + depth},
             {view.left(), view.top(), view.width(), depth});
    if (edges & Qt::BottomEdge)
        band(view.bottomLeft(), {view.left(), view.bottom() - depth},
             {view.left(), view.bottom() - depth, view.width(), depth});
    if (edges & Qt::LeftEdge)
        band(view.topLeft(), {view.left() + depth, view.top()},
             {view.left(), view.top(), depth, view.height()});
    if (edges & Qt::RightEdge)
        band(view.topRight(), {view.right() - depth, view.top()},
             {view.right() - depth, view.top(), depth, view.height()});
}

bool ScrollCue::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport changed: a new size or a new viewport asks for a new mask. The event's type is read
    // first: the area still sends events while it is destroyed, when it is no scroll area any more.
    if ((event->type() == QEvent::Resize && watched == m_viewport.data()) ||
        (event->type() == QEvent::ChildAdded && watched == m_area))
        refresh();
    return QObject::eventFilter(watched, event);
}

void ScrollCue::refresh()
{
    QWidget* viewport = m_area->viewport();
    if (!viewport)
        return;
    if (viewport != m_viewport) {
        // A new viewport (the area may be given one) starts bare.
        m_viewport = viewport;
        viewport->installEventFilter(this);
        m_edges = {};
        m_size = {};
    }
    const auto [up, down] = moreBeyond(m_area->verticalScrollBar());
    const auto [back, ahead] = moreBeyond(m_area->horizontalScrollBar());
    Qt::Edges edges;
    // Content that scrolls both ways fades along the way it is read, top to bottom.
    if (up || down)
        edges = (up ? Qt::TopEdge : Qt::Edges()) | (down ? Qt::BottomEdge : Qt::Edges());
    else
        edges = (back ? Qt::LeftEdge : Qt::Edges()) | (ahead ? Qt::RightEdge : Qt::Edges());
    if (m_area->property(kOwnFade).toBool()) {
        if (edges != m_edges) {
            m_edges = edges;
            viewport->update();
        }
        return;
    }
    if (edges == m_edges && viewport->size() == m_size && (m_fade || !edges))
        return;
    m_edges = edges;
    m_size = viewport->size();
    if (!edges) {
        if (m_fade && viewport->graphicsEffect() == m_fade)
            viewport->setGraphicsEffect(nullptr); // deletes it
        return;
    }
    // A viewport drawn through an effect of its own keeps it.
    if (!m_fade && viewport->graphicsEffect())
        return;
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    const int span = vertical ? m_size.height() : m_size.width();
    if (span <= 0)
        return;
    const qreal depth = std::min<qreal>(kDepth, span / 4.0) / span;
    QLinearGradient mask(0, 0, vertical ? 0 : span, vertical ? span : 0);
    const bool atStart = edges & (Qt::TopEdge | Qt::LeftEdge);
    const bool atEnd = edges & (Qt::BottomEdge | Qt::RightEdge);
    mask.setColorAt(0, atStart ? Qt::transparent : Qt::black);
    mask.setColorAt(depth, Qt::black);
    mask.setColorAt(1 - depth, Qt::black);
    mask.setColorAt(1, atEnd ? Qt::transparent : Qt::black);
    if (!m_fade) {
        m_fade = new QGraphicsOpacityEffect;
        m_fade->setOpacity(1);
        viewport->setGraphicsEffect(m_fade);
    }
    m_fade->setOpacityMask(QBrush(mask));
}

void ScrollCue::reveal(QWidget* focused)
{
    if (!focused)
        return;
    for (QWidget* p = focused->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        QWidget* content = area ? area->widget() : nullptr;
        if (!content || !content->isAncestorOf(focused))
            continue;
        const QRect box(focused->mapTo(content, QPoint()), focused->size());
        const QSize view = area->viewport()->size();
        QScrollBar* vertical = area->verticalScrollBar();
        QScrollBar* horizontal = area->horizontalScrollBar();
        vertical->setValue(shownValue(vertical->value(), view.height(), box.top(), box.height(),
                                      clearance(view.height(), box.height())));
        horizontal->setValue(shownValue(horizontal->value(), view.width(), box.left(), box.width(),
                                        clearance(view.width(), box.width())));
    }
}
