/*
 * Passes budget success and error notices on to the process-wide NotificationService through a
 * small adapter without state. The provider hands it out as the BudgetNotices interface, so an
 * override needs to supply only the same two methods.
 */
#include "features/budget/services/budget_notices.h"

#include "core/services/notification_service.h"

namespace {
class DeviceBudgetNotices : public BudgetNotices {
  public:
    void showBudgetSuccessNotification(const QString& body, const QString& title) override
    {
        NotificationService::instance()->showBudgetSuccessNotification(body, title);
    }
    void showBudgetErrorNotification(const QString& body, const QString& title) override
    {
        NotificationService::instance()->showBudgetErrorNotification(body, title);
    }
};
} // namespace

const Provider<std::shared_ptr<BudgetNotices>> budgetNoticesProvider(
    [](Ref&) -> std::shared_ptr<BudgetNotices> { return std::make_shared<DeviceBudgetNotices>(); });
