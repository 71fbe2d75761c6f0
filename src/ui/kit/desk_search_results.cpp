#include "ui/kit/desk_search_results.h"

#include "ui/kit/desk_keyboard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
// The first row of a view of results that can be picked (day headings are not).
QModelIndex firstPickable(const QAbstractItemView* view)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return {};
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view->rootIndex());
        if (model->flags(index) & Qt::ItemIsEnabled)
            return index;
    }
    return {};
}

// Whether `watched` is the first result: the first row of a list of rows, or a
// view of results on its first pickable row.
bool isFirstResult(const QObject* watched, QWidget* results)
{
    if (auto* view = qobject_cast<QAbstractItemView*>(results))
        return watched == view && view->currentIndex().isValid() &&
               view->currentIndex() == firstPickable(view);
    const QList<QWidget*> rows = DeskKeyboard::stopsIn(results);
    return !rows.isEmpty() && rows.first() == watched;
}

// Up on the first result goes back to the field. Watched on the application,
// ahead of the keyboard rule, which keeps the arrows inside the list.
class FirstResultUp : public QObject {
  public:
    FirstResultUp(QLineEdit* field, QWidget* results) : QObject(field), m_field(field), m_results(results)
    {
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !m_results || watched == m_field ||
            watched != QApplication::focusWidget())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Up || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (!isFirstResult(watched, m_results))
            return false;
        m_field->setFocus(Qt::BacktabFocusReason);
        return true;
    }

  private:
    QLineEdit* m_field;
    QPointer<QWidget> m_results;
};
} // namespace

void DeskSearchResults::attach(QLineEdit* field, QWidget* results, PickFirst pickFirst)
{
    new DeskSearchResults(field, results, std::move(pickFirst));
}

DeskSearchResults::DeskSearchResults(QLineEdit* field, QWidget* results, PickFirst pickFirst)
    : QObject(field), m_field(field), m_results(results), m_pickFirst(std::move(pickFirst))
{
    // A view of results is one control whose rows its own keys move; a list of row widgets is a
    // choice list (of several choices, when marked so already).
    if (!qobject_cast<QAbstractItemView*>(results) && !DeskKeyboard::choiceListOf(results))
        DeskKeyboard::markChoiceList(results, false);
    // Enter is this field's own: it picks before it goes on.
    DeskKeyboard::keepOwnEnter(field);
    field->installEventFilter(this);
    new FirstResultUp(field, results);
}

bool DeskSearchResults::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return enter();
    case Qt::Key_Down:
        return down();
    default:
        return false;
    }
}

bool DeskSearchResults::enter()
{
    if (m_pickFirst && m_pickFirst())
        return true;
    if (QAbstractButton* action = DeskKeyboard::mainActionFor(m_field); action && action->isEnabled())
        action->click();
    return true;
}

bool DeskSearchResults::down()
{
    if (auto* view = qobject_cast<QAbstractItemView*>(m_results.data())) {
        const QModelIndex first = firstPickable(view);
        if (!first.isValid() || !view->isVisible())
            return false;
        view->setCurrentIndex(first);
        view->setFocus(Qt::TabFocusReason);
        return true;
    }
    const QList<QWidget*> rows = m_results ? DeskKeyboard::stopsIn(m_results) : QList<QWidget*>();
    if (rows.isEmpty())
        return false;
    // As a Tab would: the ring shows and the row is scrolled into view.
    rows.first()->setFocus(Qt::TabFocusReason);
    return true;
}
