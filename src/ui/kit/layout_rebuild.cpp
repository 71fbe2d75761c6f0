#include "ui/kit/layout_rebuild.h"

#include "ui/kit/desk_keyboard.h"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
// The focus on a row of a choice list that a rebuild takes away: once the
// rows are drawn anew, the row with the same text (else the one at its place)
// takes it back, unless the person pressed a key or clicked in between.
class ChoiceFocusKeeper : public QObject {
  public:
    ChoiceFocusKeeper(QWidget* container, QWidget* list, QString text, qsizetype index)
        : QObject(container), m_container(container), m_list(list), m_listName(list->objectName()),
          m_text(std::move(text)), m_index(index)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { attempt(); });
    }

    // Called before `layout` is emptied.
    static void keepFor(QLayout* layout)
    {
        QWidget* focus = QApplication::focusWidget();
        QWidget* list = DeskKeyboard::choiceListOf(focus);
        QWidget* container = layout->parentWidget();
        if (!list || !container || !leaves(layout, focus))
            return;
        new ChoiceFocusKeeper(container, list, DeskKeyboard::choiceText(focus),
                              DeskKeyboard::stopsIn(list).indexOf(focus));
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

    void attempt()
    {
        QWidget* list = m_container ? currentList() : nullptr;
        const QList<QWidget*> rows = list ? DeskKeyboard::stopsIn(list) : QList<QWidget*>();
        if (rows.isEmpty()) {
            if (++m_attempts < kAttempts)
                QTimer::singleShot(0, this, [this] { attempt(); });
            else
                deleteLater();
            return;
        }
        // Of the rows with its text, the nearest to its place; else the row now at its place.
        qsizetype best = -1;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (DeskKeyboard::choiceText(rows[i]) == m_text &&
                (best < 0 || qAbs(i - m_index) < qAbs(best - m_index)))
                best = i;
        }
        QWidget* target = rows.value(best >= 0 ? best : qBound<qsizetype>(0, m_index, rows.size() - 1));
        target->setFocus(Qt::OtherFocusReason);
        deleteLater();
    }

    QPointer<QWidget> m_container;
    QPointer<QWidget> m_list;
    QString m_listName;
    QString m_text;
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
    ChoiceFocusKeeper::keepFor(layout);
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
