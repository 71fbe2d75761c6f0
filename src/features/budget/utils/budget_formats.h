#pragma once
// The amount, period and date texts of the budget screens, and "now" as the
// budget screens read it (the platform clock, in its zone).
#include "features/budget/models/budget_periode.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace BudgetFormats {
// The budget pages' amounts: formatZelkAmount's figures (cents kept) in
// French marks, groups split by a narrow no-break space, a decimal comma and
// the French minus sign before a negative value.
QString frenchAmount(const QString& currency, double value);

// The wizard's texts: two decimals, groups split by blanks ("1 234.50"),
// and without ".00" for the input.
QString amountFull(double value);
QString amountForInput(double value);
// Groups the digits of `digits` by three from the right with blanks.
QString groupDigits(const QString& digits);

// The period's name in the given language ("Mensuel", "Monthly").
QString periodName(BudgetPeriode periode, bool french);

// The local date and time now, read from the platform clock in its zone.
QDateTime now();
// `value` in that same local zone.
QDateTime toLocal(const QDateTime& value);
// A date as the server wrote it: the calendar date of the value as stored,
// whatever the local zone.
QDate writtenDate(const QDateTime& value);
} // namespace BudgetFormats
