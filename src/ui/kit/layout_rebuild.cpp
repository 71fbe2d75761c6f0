#include "ui/kit/layout_rebuild.h"

#include "ui/kit/desk_keyboard.h"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>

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
        if (trace.inList || !trace.key.isEmpty())
            new RebuildFocusKeeper(container, std::move(trace));
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress)
            deleteLater();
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
        if (QWidget* target = m_trace.findIn(m_container)) {
            target->setFocus(Qt::OtherFocusReason);
            deleteLater();
        } else if (++m_attempts < kAttempts) {
            QTimer::singleShot(0, this, [this] { attempt(); });
        } else {
            deleteLater();
        }
    }

    QPointer<QWidget> m_container;
    DeskKeyboard::FocusTrace m_trace;
    int m_attempts = 0;
};
} // namespace

namespace {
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
