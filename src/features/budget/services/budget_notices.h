#pragma once
// The system notices through which the budget wizard reports a created
// budget or a failed save. The application installs the device's notice
// service; until it does, notices are only logged.
#include "core/providers/provider.h"

#include <QString>
#include <memory>

class BudgetNotices {
  public:
    virtual ~BudgetNotices() = default;
    virtual void showBudgetSuccessNotification(const QString& body, const QString& title) = 0;
    virtual void showBudgetErrorNotification(const QString& body, const QString& title) = 0;
};

extern const Provider<std::shared_ptr<BudgetNotices>> budgetNoticesProvider;
