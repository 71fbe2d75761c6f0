/*
 * Maps a budget period to its wire string and back, with the lookup by name built on the same
 * strings.
 */
#include "features/budget/models/budget_periode.h"

QString BudgetPeriodes::name(BudgetPeriode periode)
{
    switch (periode) {
    case BudgetPeriode::weekly:
        return QStringLiteral("weekly");
    case BudgetPeriode::monthly:
        return QStringLiteral("monthly");
    case BudgetPeriode::yearly:
        return QStringLiteral("yearly");
    }
    return QStringLiteral("monthly");
}

std::optional<BudgetPeriode> BudgetPeriodes::fromName(const QString& name)
{
    // A new period has to join this list too, or its own name would read as nothing. The match is
    // exact: "Monthly" finds none.
    for (const BudgetPeriode periode :
         {BudgetPeriode::weekly, BudgetPeriode::monthly, BudgetPeriode::yearly}) {
        if (BudgetPeriodes::name(periode) == name)
            return periode;
    }
    return std::nullopt;
}
