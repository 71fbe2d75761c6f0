#pragma once
// Where the budget transactions block leads: the edit page of a transaction,
// the list of planned operations, and the row that draws a planned operation.
// Those screens belong to the transactions feature; the application sets the
// links at start-up. An unset link leaves the click without effect, and an
// unset planned row falls back to the block's own simple row.
#include "features/transactions/models/recurring_transaction.h"
#include "features/transactions/models/transaction.h"

#include <QCoro/QCoroTask>
#include <functional>

class QWidget;

struct BudgetTransactionsLinks {
    // Opens the edit page of `transaction` over `context`; true after a saved update.
    std::function<QCoro::Task<bool>(QWidget* context, Transaction transaction)> editTransaction;
    // Opens the planned-operations list over `context`.
    std::function<void(QWidget* context)> openPlannedList;
    // Draws one planned operation; `onTap` opens the planned list.
    std::function<QWidget*(const RecurringTransaction& planned, const QString& languageCode, bool hideAmounts,
                           std::function<void()> onTap)>
        plannedRow;

    static BudgetTransactionsLinks& current();
};
