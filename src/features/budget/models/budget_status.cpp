/*
 * Converts a budget's usage to and from JSON under the same keys, handing the nested budget to
 * Budget's own conversion. Amounts are read leniently, while the budget and the two flags must be
 * present.
 */
#include "features/budget/models/budget_status.h"

#include "features/budget/models/budget_json.h"

namespace {
constexpr const char* kRecord = "BudgetStatus";
}

BudgetStatus BudgetStatus::fromJson(const QJsonObject& json)
{
    const auto budget = BudgetJson::optionalObject(json, kRecord, "budget");
    if (!budget)
        throw JsonFormatError("BudgetStatus: budget is missing");
    BudgetStatus status;
    status.budget = Budget::fromJson(*budget);
    // Absent gives 0 and the text "42.5" gives 42.5, whereas a missing flag below throws.
    status.pourcentageUtilise = BudgetJson::flexible(json, kRecord, "pourcentageUtilise");
    status.montantRestant = BudgetJson::flexible(json, kRecord, "montantRestant");
    status.estEnAlerte = BudgetJson::flag(json, kRecord, "estEnAlerte");
    status.estDepasse = BudgetJson::flag(json, kRecord, "estDepasse");
    status.montantPrevu = BudgetJson::flexible(json, kRecord, "montantPrevu");
    // Absent counts as 0, but a text such as "3" still throws.
    status.nombrePrevus = BudgetJson::optionalWhole(json, kRecord, "nombrePrevus").value_or(0);
    return status;
}

QJsonObject BudgetStatus::toJson() const
{
    return {
        {QStringLiteral("budget"), budget.toJson()},
        {QStringLiteral("pourcentageUtilise"), pourcentageUtilise},
        {QStringLiteral("montantRestant"), montantRestant},
        {QStringLiteral("estEnAlerte"), estEnAlerte},
        {QStringLiteral("estDepasse"), estDepasse},
        {QStringLiteral("montantPrevu"), montantPrevu},
        {QStringLiteral("nombrePrevus"), nombrePrevus},
    };
}
