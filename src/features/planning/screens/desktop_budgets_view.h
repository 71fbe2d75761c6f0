#pragma once
// The budgets segment of the planning tab on the desktop: key figures over
// the current budgets, their cards under a status filter, the budgets that
// have not started yet, and the ways to review, recount, create and open them.
#include "core/providers/subscription.h"
#include "features/budget/models/budget.h"
#include "features/budget/models/budget_status.h"
#include "features/planning/utils/planning_figures.h"
#include "ui/widgets/deferred_render.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <vector>

class DeskBody;
class DeskPage;
class QVBoxLayout;

class DesktopBudgetsView : public QWidget {
    Q_OBJECT
  public:
    explicit DesktopBudgetsView(QWidget* parent = nullptr);
    ~DesktopBudgetsView() override;

    PlanningFigures::BudgetFilter filter() const { return m_filter; }
    void setFilter(PlanningFigures::BudgetFilter filter);
    bool isRefreshing() const { return m_refreshing; }
    DeskPage* page() const { return m_page; }
    // The header's refresh: recounts on the server and says how it went.
    QCoro::Task<void> refreshTracking();

  private:
    void scheduleRender() { m_render.schedule(); }
    void render();
    void fillBody(QVBoxLayout* layout);
    QWidget* budgetCard(const BudgetStatus& status, bool french);
    QWidget* upcomingCard(const Budget& budget, bool french);
    void openCreate(std::optional<Budget> budget);
    void retry();

    DeskPage* m_page;
    DeskBody* m_body;
    PlanningFigures::BudgetFilter m_filter = PlanningFigures::BudgetFilter::all;
    bool m_refreshing = false;
    std::vector<Subscription> m_subscriptions;
    DeferredRender m_render{this, [this] { render(); }};
};
