/*
 * Converts one tracking row to and from JSON under the same keys, throwing on the first value that
 * breaks its rule.
 */
#include "features/budget/models/budget_tracking.h"

#include "features/budget/models/budget_json.h"

namespace {
constexpr const char* kRecord = "BudgetTracking";
}

BudgetTracking BudgetTracking::fromJson(const QJsonObject& json)
{
    BudgetTracking row;
    row.id = BudgetJson::whole(json, kRecord, "id");
    row.budgetId = BudgetJson::whole(json, kRecord, "budgetId");
    // The one lenient value here: absent gives 0 and a numeric text is parsed, while the ids, the
    // count and the date must be present.
    row.montantDepense = BudgetJson::flexible(json, kRecord, "montantDepense");
    row.nombreTransactions = BudgetJson::whole(json, kRecord, "nombreTransactions");
    row.derniereMiseAJour = BudgetJson::date(json, kRecord, "derniereMiseAJour");
    return row;
}

QJsonObject BudgetTracking::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("budgetId"), budgetId},
        {QStringLiteral("montantDepense"), montantDepense},
        {QStringLiteral("nombreTransactions"), nombreTransactions},
        {QStringLiteral("derniereMiseAJour"), BudgetJson::dateText(derniereMiseAJour)},
    };
}
