#include "ui/kit/layout_rebuild.h"

#include "ui/kit/desk_keyboard.h"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {
// The focus on a control that a rebuild takes away: once the control is drawn
// anew, the new one takes it back, unless the person pressed a key or clicked
// in between.
class RebuildFocusKeeper : public QObject {
  public:
    // Called before `layout` is emptied.
    static void keepFor(QLayout* layout)
    {
        QWidget* focus = QApplication::focusWidget();
        QWidget* container = layout->parentWidget();
        if (!focus || !container || !leaves(layout, focus))
            return;
        DeskKeyboard::FocusTrace trace = DeskKeyboard::FocusTrace::of(focus);
        if (!trace.inList && trace.key.isEmpty())
            return;
        new RebuildFocusKeeper(container, std::move(trace));
        // Meanwhile the container holds it: the control hiding would hand it to the next one in the
        // window (a sheet's close button, the sidebar), where a key pressed before the redraw would land.
        if (container->isVisible())
            container->setFocus(Qt::OtherFocusReason);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Gone only on the next turn of the event loop: a try already queued must not run.
        if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress) {
            m_done = true;
            deleteLater();
        }
        return false;
    }

  private:
    static constexpr int kAttempts = 10;

    RebuildFocusKeeper(QWidget* container, DeskKeyboard::FocusTrace trace)
        : QObject(container), m_container(container), m_trace(std::move(trace))
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { attempt(); });
    }

    static bool leaves(QLayout* layout, const QWidget* focus)
    {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (QWidget* w = item->widget(); w && (w == focus || w->isAncestorOf(focus)))
                return true;
            if (QLayout* inner = item->layout(); inner && leaves(inner, focus))
                return true;
        }
        return false;
    }

    void attempt()
    {
        if (m_done)
            return;
        if (QWidget* target = m_trace.findIn(m_container)) {
            target->setFocus(Qt::OtherFocusReason);
            deleteLater();
        } else if (++m_attempts < kAttempts) {
            QTimer::singleShot(0, this, [this] { attempt(); });
        } else {
            // Not drawn again: the page's own place for the focus, rather than the bare container.
            if (m_container && QApplication::focusWidget() == m_container)
                DeskKeyboard::focusBack(DeskKeyboard::scopeOf(m_container));
            deleteLater();
        }
    }

    QPointer<QWidget> m_container;
    DeskKeyboard::FocusTrace m_trace;
    int m_attempts = 0;
    bool m_done = false;
};
} // namespace

namespace {
// The widgets a layout shows, inner layouts' included.
QSet<const QWidget*> itemWidgets(const QLayout* layout)
{
    QSet<const QWidget*> widgets;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (const QWidget* w = item->widget())
            widgets.insert(w);
        else if (const QLayout* inner = item->layout())
            widgets.unite(itemWidgets(inner));
    }
    return widgets;
}

bool inside(const QSet<const QWidget*>& roots, const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        if (roots.contains(p))
            return true;
    }
    return false;
}

// Widgets drawn anew join the end of their window's Tab order: those that
// fill a rebuilt layout are put where the layout stands, after the controls
// shown before it.
class TabPlaceKeeper : public QObject {
  public:
    // Called as `layout` is emptied, to be filled again in this turn of the event loop.
    static void keepFor(QLayout* layout)
    {
        // Found by its C++ type: the class has no meta-object.
        const QObjectList& children = layout->children();
        if (std::none_of(children.begin(), children.end(),
                         [](const QObject* child) { return dynamic_cast<const TabPlaceKeeper*>(child); }))
            new TabPlaceKeeper(layout);
    }

  private:
    static constexpr int kChainLimit = 100000;

    explicit TabPlaceKeeper(QLayout* layout) : QObject(layout), m_layout(layout)
    {
        QTimer::singleShot(0, this, [this] {
            restore();
            deleteLater();
        });
    }

    // The widgets laid out before `target` in `layout`, depth first; answers whether `target` was met.
    static bool widgetsBefore(const QLayout* layout, const QLayout* target, QSet<const QWidget*>& before)
    {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (const QLayout* inner = item->layout()) {
                if (inner == target || widgetsBefore(inner, target, before))
                    return true;
            } else if (const QWidget* w = item->widget()) {
                before.insert(w);
            }
        }
        return false;
    }

    // The control after which the layout's widgets come: the last one inside
    // the widgets laid out before it, else the last one up to its container.
    QWidget* anchor() const
    {
        QWidget* container = m_layout->parentWidget();
        if (!container)
            return nullptr;
        QSet<const QWidget*> before;
        if (const QLayout* top = container->layout(); top && top != m_layout)
            widgetsBefore(top, m_layout, before);
        QWidget* window = container->window();
        QWidget* inBefore = nullptr;
        QWidget* upToContainer = nullptr;
        bool containerPassed = false;
        QWidget* w = window;
        for (int guard = 0; guard < kChainLimit; ++guard) {
            w = w->nextInFocusChain();
            if (!w || w == window)
                break;
            if (w == container)
                containerPassed = true;
            if (w->focusPolicy() == Qt::NoFocus)
                continue;
            if (!containerPassed)
                upToContainer = w;
            if (!before.isEmpty() && inside(before, w))
                inBefore = w;
        }
        return inBefore ? inBefore : upToContainer;
    }

    void restore() const
    {
        const QSet<const QWidget*> fresh = itemWidgets(m_layout);
        QWidget* previous = fresh.isEmpty() ? nullptr : anchor();
        if (!previous)
            return;
        QWidget* window = previous->window();
        QList<QWidget*> moved;
        QWidget* w = window;
        for (int guard = 0; guard < kChainLimit; ++guard) {
            w = w->nextInFocusChain();
            if (!w || w == window)
                break;
            if (w->focusPolicy() != Qt::NoFocus && inside(fresh, w))
                moved.append(w);
        }
        for (QWidget* control : std::as_const(moved)) {
            QWidget::setTabOrder(previous, control);
            previous = control;
        }
    }

    QLayout* m_layout;
};

void removeItems(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            removeItems(inner);
        }
        delete item;
    }
}
} // namespace

void clearLayout(QLayout* layout)
{
    RebuildFocusKeeper::keepFor(layout);
    TabPlaceKeeper::keepFor(layout);
    removeItems(layout);
}

void showNewChildren(QWidget* parent)
{
    if (!parent || !parent->isVisible())
        return;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && child->isHidden() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
    }
}
