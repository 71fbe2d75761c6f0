#include "features/budget/services/budget_notices.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcBudgetNotices, "zelk.budget.notices")

class LoggedNotices : public BudgetNotices {
  public:
    void showBudgetSuccessNotification(const QString& body, const QString& title) override
    {
        qCInfo(lcBudgetNotices).noquote() << title << body;
    }
    void showBudgetErrorNotification(const QString& body, const QString& title) override
    {
        qCInfo(lcBudgetNotices).noquote() << title << body;
    }
};
} // namespace

const Provider<std::shared_ptr<BudgetNotices>> budgetNoticesProvider(
    [](Ref&) -> std::shared_ptr<BudgetNotices> { return std::make_shared<LoggedNotices>(); });
