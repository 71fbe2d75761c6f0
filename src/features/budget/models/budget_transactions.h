#pragma once
// The transactions of one budget: their sum, the rows, and the planned
// operations still to come, each in the server's order.
#include "features/transactions/models/recurring_transaction.h"
#include "features/transactions/models/transaction.h"

#include <QJsonObject>
#include <QList>

class BudgetTransactions {
  public:
    double total = 0;
    QList<Transaction> transactions;
    QList<RecurringTransaction> planned;

    // Throws JsonFormatError on the first value that does not read.
    static BudgetTransactions fromJson(const QJsonObject& json);
};
