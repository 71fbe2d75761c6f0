#pragma once
// The chooser a new operation starts from: an expense, an income, a transfer
// or money set aside for a goal, picked with the mouse, the arrows and Enter,
// or the digits 1 to 4. It closes with the position chosen (0 to 3).
#include "core/providers/subscription.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class DeskLabel;

class QuickAddSheet : public QWidget {
    Q_OBJECT
  public:
    enum Choice { expense = 0, income = 1, transfer = 2, goal = 3 };
    static constexpr int kChoices = 4;

    explicit QuickAddSheet(QWidget* parent = nullptr);
    int highlighted() const { return m_highlighted; }
    void setHighlighted(int position);
    // Closes the sheet with that choice.
    void choose(int position);
    QWidget* row(int position) const { return m_rows.value(position); }
    QString goalSubtitle() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool m_french;
    int m_highlighted = 0;
    QList<QWidget*> m_rows;
    DeskLabel* m_goalSubtitle = nullptr;
    Subscription m_goals;
};

// Opens the chooser over `context` and starts what was chosen: the entry
// page of an expense, an income or a transfer, or the goal flow (waited
// for). Nothing happens when it is dismissed or `context` has gone.
QCoro::Task<void> showQuickAddSheet(QWidget* context);
