/*
 * Holds the one links object callers share, created at first use.
 */
#include "features/budget/screens/widgets/budget_transactions_links.h"

BudgetTransactionsLinks& BudgetTransactionsLinks::current()
{
    static BudgetTransactionsLinks links;
    return links;
}
