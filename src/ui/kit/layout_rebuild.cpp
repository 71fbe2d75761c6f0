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
// in between. A row of a choice list is found again by its text (else the row
// now at its place), any other control by its object name.
class RebuildFocusKeeper : public QObject {
  public:
    // Called before `layout` is emptied.
    static void keepFor(QLayout* layout)
    {
        QWidget* focus = QApplication::focusWidget();
        QWidget* container = layout->parentWidget();
        if (!focus || !container || !leaves(layout, focus))
            return;
        if (QWidget* list = DeskKeyboard::choiceListOf(focus))
            new RebuildFocusKeeper(container, list, DeskKeyboard::choiceText(focus),
                                   DeskKeyboard::stopsIn(list).indexOf(focus));
        else if (!focus->objectName().isEmpty())
            new RebuildFocusKeeper(container, nullptr, focus->objectName(), -1);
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

    // `list` none: `key` is the control's object name; else the row's text.
    RebuildFocusKeeper(QWidget* container, QWidget* list, QString key, qsizetype index)
        : QObject(container), m_container(container), m_list(list),
          m_listName(list ? list->objectName() : QString()), m_inList(list), m_key(std::move(key)),
          m_index(index)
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

    // The list the rows are drawn in now: the same one, or the one drawn in its place.
    QWidget* currentList() const
    {
        if (m_list && m_list->isVisible() && m_list->window() == m_container->window())
            return m_list;
        QWidget* found = nullptr;
        for (QWidget* w : m_container->findChildren<QWidget*>()) {
            if (w->isVisible() && DeskKeyboard::choiceListOf(w) == w &&
                (!found || w->objectName() == m_listName))
                found = w;
        }
        return found;
    }

    QWidget* rowTarget() const
    {
        QWidget* list = currentList();
        const QList<QWidget*> rows = list ? DeskKeyboard::stopsIn(list) : QList<QWidget*>();
        if (rows.isEmpty())
            return nullptr;
        // Of the rows with its text, the nearest to its place; else the row now at its place.
        qsizetype best = -1;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (DeskKeyboard::choiceText(rows[i]) == m_key &&
                (best < 0 || qAbs(i - m_index) < qAbs(best - m_index)))
                best = i;
        }
        return rows.value(best >= 0 ? best : qBound<qsizetype>(0, m_index, rows.size() - 1));
    }

    QWidget* namedTarget() const
    {
        for (QWidget* w : m_container->findChildren<QWidget*>(m_key)) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                return w;
        }
        return nullptr;
    }

    void attempt()
    {
        QWidget* target = !m_container ? nullptr : m_inList ? rowTarget() : namedTarget();
        if (target) {
            target->setFocus(Qt::OtherFocusReason);
            deleteLater();
        } else if (++m_attempts < kAttempts) {
            QTimer::singleShot(0, this, [this] { attempt(); });
        } else {
            deleteLater();
        }
    }

    QPointer<QWidget> m_container;
    QPointer<QWidget> m_list;
    QString m_listName;
    bool m_inList;
    QString m_key;
    qsizetype m_index;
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
