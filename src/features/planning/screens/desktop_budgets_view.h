#pragma once
// The budgets segment of the planning tab on the desktop: key figures over
// the current budgets, their cards under a status filter, the budgets that
// have not started yet, and the ways to review, recount, create and open them.
#include "features/budget/models/budget.h"
#include "features/budget/models/budget_status.h"
#include "features/planning/utils/planning_figures.h"
#include "ui/kit/desk_rendered_page.h"

#include <QCoro/QCoroTask>

class DesktopBudgetsView : public DeskRenderedPage {
    Q_OBJECT
  public:
    explicit DesktopBudgetsView(QWidget* parent = nullptr);
    ~DesktopBudgetsView() override;

    // "3 budgets" in the subtitle, in the current language.
    static QString countText(int count);

    PlanningFigures::BudgetFilter filter() const { return m_filter; }
    void setFilter(PlanningFigures::BudgetFilter filter);
    bool isRefreshing() const { return m_refreshing; }
    // The header's refresh: recounts on the server and says how it went.
    QCoro::Task<void> refreshTracking();

  private:
    void render() override;
    void fillBody(QVBoxLayout* layout);
    QWidget* budgetCard(const BudgetStatus& status, bool french);
    QWidget* upcomingCard(const Budget& budget, bool french);
    void openCreate(std::optional<Budget> budget);
    void retry();

    PlanningFigures::BudgetFilter m_filter = PlanningFigures::BudgetFilter::all;
    bool m_refreshing = false;
    Subscription m_budgetActions;
};
