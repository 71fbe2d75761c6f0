#pragma once
// What a new expense does to the budgets before the server has answered, and
// the refresh once it has (or after any other change of spending): the only
// door of transactions into the budget state, the loaded budget statuses and
// the active budgets, and the live sync's debounced refresh. Declared here, on
// the calling side; the budget area fills it (budget/providers/budget_local_update.cpp).
#include "core/providers/provider.h"

#include <QDateTime>
#include <memory>

class BudgetLocalUpdate {
  public:
    virtual ~BudgetLocalUpdate() = default;
    // Adds the expense to every loaded budget status of that category and
    // wallet whose period holds the date. Amounts not above 0 change nothing.
    // `key` names the expense for withdrawExpense.
    virtual void applyExpense(qint64 key, qint64 categoryId, const QDateTime& date, qint64 walletId,
                              double amount) = 0;
    // Takes back the expense applied under `key`, whose create failed: the
    // figures read as if it had never been applied. Figures that the server
    // sent meanwhile never held it, and stay.
    virtual void withdrawExpense(qint64 key) = 0;
    // Fetches the budget statuses again shortly (debounced).
    virtual void refreshSoon() = 0;
};

extern const Provider<std::shared_ptr<BudgetLocalUpdate>> budgetLocalUpdateProvider;
