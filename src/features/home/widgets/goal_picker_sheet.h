#pragma once
// "Which goal?": one card per goal with what is set aside, the target and the
// progress; a click closes the sheet with the goal's id.
#include "features/goals/models/goal.h"

#include <QList>
#include <QWidget>

class GoalPickerSheet : public QWidget {
    Q_OBJECT
  public:
    explicit GoalPickerSheet(QList<Goal> goals, QWidget* parent = nullptr);
    QList<QWidget*> cards() const { return m_cards; }
    // The muted line under a goal's name.
    static QString detailLine(const Goal& goal, bool amountsHidden);

  private:
    QList<QWidget*> m_cards;
};
