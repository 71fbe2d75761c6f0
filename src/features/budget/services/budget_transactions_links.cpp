/*
 * Keeps one process-wide set of links, built unset on first use.
 */
#include "features/budget/services/budget_transactions_links.h"

BudgetTransactionsLinks& BudgetTransactionsLinks::current()
{
    static BudgetTransactionsLinks links;
    return links;
}
