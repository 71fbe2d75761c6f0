#pragma once
// The sheet that changes the amount, the time of day and the repeat of one
// stored rule, or deletes it. It closes with true after a successful save or
// delete; the wallet, category, description, kind and start day stay as they
// are.
#include "features/transactions/models/recurring_transaction.h"
#include "ui/kit/unsaved_input.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QTime>
#include <QWidget>

class DeskButton;
class DeskLabel;
class FilledTextField;
class QAbstractButton;
class RecurrenceField;

class EditRecurringSheet : public QWidget, public UnsavedInput {
    Q_OBJECT
  public:
    explicit EditRecurringSheet(const RecurringTransaction& rule, QWidget* parent = nullptr);

    // The rule's time text, else the time of its next run, else 00:00.
    static QTime initialTime(const RecurringTransaction& rule);
    // The rule's start day at the chosen time, in local time.
    QDateTime start() const;
    QTime time() const { return m_time; }
    void setTime(QTime time);
    const RecurrenceConfig& config() const { return m_config; }
    bool isBusy() const { return m_busy; }
    // The amount, the time or the repeat changed and not saved.
    bool holdsUnsavedInput() const override;

    DeskLabel* titleLabel() const { return m_title; }
    FilledTextField* amountField() const { return m_amount; }
    QAbstractButton* timeTile() const { return m_timeTile; }
    RecurrenceField* recurrenceField() const { return m_recurrence; }
    DeskButton* saveButton() const { return m_save; }
    QAbstractButton* deleteButton() const { return m_delete; }

    QCoro::Task<void> save();
    QCoro::Task<void> deleteRule();
    QCoro::Task<void> pickTime();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void refresh();
    void setBusy(bool busy);
    void showError(const QString& message);

    RecurringTransaction m_rule;
    RecurrenceConfig m_config;
    QTime m_time;
    bool m_busy = false;
    bool m_repeatPicked = false;
    QString m_openingAmount;

    DeskLabel* m_title;
    FilledTextField* m_amount;
    QAbstractButton* m_timeTile;
    RecurrenceField* m_recurrence;
    DeskButton* m_save;
    QAbstractButton* m_delete;
};
