/*
 * Keeps the floating items of a window in one bottom column. The items hold no shared list: each
 * arrangement collects the window's direct children, drops those leaving and sorts the rest by
 * creation number. Joining, leaving, destruction and a resize of the window all lead to a new
 * arrangement.
 */
#include "ui/widgets/floating_stack_item.h"

#include <QEvent>
#include <QPointer>
#include <algorithm>

namespace {
// A number of its own is needed because raise() changes the order of the window's children.
quint64 nextOrder()
{
    static quint64 order = 0;
    return ++order;
}
} // namespace

FloatingStackItem::FloatingStackItem(QWidget* window) : QWidget(window), m_order(nextOrder())
{
    window->installEventFilter(this);
}

FloatingStackItem::~FloatingStackItem()
{
    // Gone without leaving (its window or a timer deleted it): the others move down.
    if (QWidget* window = parentWidget(); window && !m_leaving)
        QMetaObject::invokeMethod(
            window, [window] { arrange(window); }, Qt::QueuedConnection);
}

QList<FloatingStackItem*> FloatingStackItem::itemsOf(const QWidget* window)
{
    QList<FloatingStackItem*> items;
    if (!window)
        return items;
    for (FloatingStackItem* item :
         window->findChildren<FloatingStackItem*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!item->m_leaving)
            items.append(item);
    }
    std::sort(items.begin(), items.end(),
              [](const FloatingStackItem* a, const FloatingStackItem* b) { return a->m_order < b->m_order; });
    return items;
}

void FloatingStackItem::leave()
{
    if (m_leaving)
        return;
    // Set before arrange(), so that itemsOf skips this item and the others close the gap; it also
    // makes a second call harmless.
    m_leaving = true;
    hide();
    deleteLater();
    if (QWidget* window = parentWidget())
        arrange(window);
}

void FloatingStackItem::join()
{
    QWidget::show();
    raise();
    arrange(parentWidget());
}

void FloatingStackItem::arrange(QWidget* window)
{
    const QList<FloatingStackItem*> items = itemsOf(window);
    // Runs from the newest up. In a 600 px high window a 48 px item takes 536 to 584, and the next
    // one ends at 528.
    int bottom = window->height() - kMargin;
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        const QSize size = (*it)->sizeFor(window->width());
        (*it)->setGeometry((window->width() - size.width()) / 2, bottom - size.height(), size.width(),
                           size.height());
        bottom -= size.height() + kGap;
    }
}

bool FloatingStackItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && !m_leaving)
        arrange(parentWidget());
    return QWidget::eventFilter(watched, event);
}
