/*
 * Walks the widget tree for the checks, to list what shows, clip a widget to its ancestors, or
 * find what lies at a point or above a widget. Rectangles and points are in the root's
 * coordinates, as in the grabbed image. Qt draws later siblings over earlier ones, and both
 * underLayer and shownWidgetAt rely on that order.
 */
#include "screenshots/checks/screen_finding.h"

#include "ui/widgets/modal_layer.h"

#include <QWidget>

QString widgetPath(const QWidget* widget, const QWidget* root)
{
    QStringList parts;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QString part = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            part += u'#' + w->objectName();
        parts.prepend(part);
        if (w == root)
            break;
    }
    return parts.join(u'/');
}

namespace {
void collect(QWidget* parent, QList<QWidget*>& out)
{
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // isHidden() tells of the widget itself, not of its ancestors; a hidden one takes its
        // subtree out because the recursion stops here.
        if (!w || w->isWindow() || w->isHidden())
            continue;
        out.append(w);
        collect(w, out);
    }
}
} // namespace

QList<QWidget*> shownWidgets(QWidget* root)
{
    QList<QWidget*> out;
    collect(root, out);
    return out;
}

QRect shownRect(const QWidget* widget, const QWidget* root)
{
    QRect rect(widget->mapTo(root, QPoint(0, 0)), widget->size());
    // A widget 100 px wide at x = 250 in a 300 px root keeps 50 px. When `widget` is the root, the
    // second condition stops the loop before the root's own parent.
    for (const QWidget* p = widget->parentWidget(); p && p != root->parentWidget(); p = p->parentWidget()) {
        rect &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
        if (p == root)
            break;
    }
    return rect;
}

bool underLayer(const QWidget* widget)
{
    for (const QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget()) {
        const QObjectList& siblings = w->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
            auto* above = qobject_cast<ModalLayer*>(siblings.at(i));
            if (above && !above->isHidden())
                return true;
        }
    }
    return false;
}

QWidget* shownWidgetAt(QWidget* root, QPoint point)
{
    QWidget* found = root;
    for (bool deeper = true; deeper;) {
        deeper = false;
        const QObjectList& children = found->children();
        // Topmost child first; the descent never returns to a lower sibling, and a point outside
        // the children leaves `found` as it is.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* child = qobject_cast<QWidget*>(*it);
            if (!child || child->isWindow() || child->isHidden())
                continue;
            if (QRect(child->mapTo(root, QPoint(0, 0)), child->size()).contains(point)) {
                found = child;
                deeper = true;
                break;
            }
        }
    }
    return found;
}
