#pragma once
// One stored rule in the recurring-rules table: what it is and from which
// wallet, how it repeats, when it runs next (or why it does not), its
// amount, and the controls: a switch that pauses or resumes it (a spinner
// while a call of the row runs) and a menu to edit or delete it. A click on
// the row opens the edit sheet. Every change that succeeds reloads the list.
#include "features/transactions/models/recurring_transaction.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class DeskCellText;
class DeskMenu;
class DeskRow;
class ProgressSpinner;
class DeskSwitch;

class RecurringRuleRow : public QWidget {
    Q_OBJECT
  public:
    explicit RecurringRuleRow(const RecurringTransaction& rule, QWidget* parent = nullptr);
    // The shares of the operation, repeat, next and amount columns, for the rows and their header.
    static QList<int> columnFlexes() { return {4, 5, 4, 3}; }

    void setRule(const RecurringTransaction& rule);
    const RecurringTransaction& rule() const { return m_rule; }
    bool isBusy() const { return m_busy; }

    DeskRow* deskRow() const { return m_row; }
    DeskSwitch* activeSwitch() const { return m_switch; }
    DeskMenu* menu() const { return m_menu; }
    DeskCellText* operationCell() const { return m_operation; }
    DeskCellText* repeatCell() const { return m_repeat; }
    DeskCellText* nextCell() const { return m_next; }
    DeskCellText* amountCell() const { return m_amount; }

    // What the switch, the menu and a click run.
    QCoro::Task<void> setActive(bool on);
    QCoro::Task<void> deleteRule();
    QCoro::Task<void> openEditor();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void refresh();
    void setBusy(bool busy);
    void showError(const std::exception_ptr& error);

    RecurringTransaction m_rule;
    bool m_busy = false;
    DeskRow* m_row;
    QWidget* m_tile;
    DeskCellText* m_operation;
    DeskCellText* m_repeat;
    DeskCellText* m_next;
    DeskCellText* m_amount;
    DeskSwitch* m_switch;
    ProgressSpinner* m_spinner;
    DeskMenu* m_menu;
};
