#pragma once
// The system notices through which the budget wizard reports a created
// budget or a failed save: the process's operation notices, unless a test
// overrides the provider.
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
