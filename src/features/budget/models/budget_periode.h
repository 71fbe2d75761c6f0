#pragma once
// The period of a budget. Its wire strings are the names themselves.
#include <QString>
#include <optional>

enum class BudgetPeriode { weekly, monthly, yearly };

namespace BudgetPeriodes {
QString name(BudgetPeriode periode);
// Nothing for any other text.
std::optional<BudgetPeriode> fromName(const QString& name);
} // namespace BudgetPeriodes
