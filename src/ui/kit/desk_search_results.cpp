#include "ui/kit/desk_search_results.h"

#include "ui/kit/desk_keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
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
        const QList<QWidget*> rows = DeskKeyboard::stopsIn(m_results);
        if (rows.isEmpty() || rows.first() != watched)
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
    const QList<QWidget*> rows = m_results ? DeskKeyboard::stopsIn(m_results) : QList<QWidget*>();
    if (rows.isEmpty())
        return false;
    // As a Tab would: the ring shows and the row is scrolled into view.
    rows.first()->setFocus(Qt::TabFocusReason);
    return true;
}
