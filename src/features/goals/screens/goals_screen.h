#pragma once
// The page of the user's goals: what is set aside, the goals in progress, the
// achieved and the archived ones, with the way to create a goal and to open
// one. Everything comes from the goals state; opening the page fetches the
// list again while the cached list stays on screen.
#include "ui/kit/desk_list_page.h"

class DeskButton;
class ScreenTour;
struct GoalsState;

class GoalsScreen : public DeskListPage {
    Q_OBJECT
  public:
    explicit GoalsScreen(QWidget* parent = nullptr);

    DeskButton* newGoalButton() const { return m_newGoal; }
    bool ownsTutorialKeys() const;
    bool achievedExpanded() const { return m_achievedExpanded; }
    bool archivedExpanded() const { return m_archivedExpanded; }

    // Pull-to-refresh's work: every plan dropped, then the list fetched again.
    void refresh() override;
    void openCreate();
    void openGoal(qint64 goalId);

  protected:
    void started() override;
    Status status() const override;
    void renderHead() override;
    QWidget* loadingShapes() override;
    QString errorMessage() const override;
    QWidget* emptyView() override;
    void renderContent() override;

  private:
    QWidget* summaryHeader(const GoalsState& state);

    DeskButton* m_newGoal;
    ScreenTour* m_tour;
    bool m_achievedExpanded = true;
    bool m_archivedExpanded = false;
};
