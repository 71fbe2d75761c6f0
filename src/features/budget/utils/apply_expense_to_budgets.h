#pragma once
// What a new expense does to the budget statuses before the server has
// counted it: every budget of its category that tracks its wallet and whose
// period holds its day takes the amount into its spending.
#include "features/budget/models/budget_status.h"

#include <QDateTime>
#include <QList>

// Amounts not above 0 give the list back unchanged. The expense's day is its
// calendar date in the clock's zone; a budget covers the days from the UTC
// date of dateDebut to the UTC date of dateFin, both included. Nothing is
// rounded or clamped.
QList<BudgetStatus> applyExpenseToBudgets(const QList<BudgetStatus>& statuses, qint64 categoryId,
                                          const QDateTime& date, qint64 walletId, double amount);
