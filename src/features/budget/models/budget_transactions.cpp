/*
 * Reads a budget's sum and its two lists from one JSON object, strict about the lists themselves
 * and lenient about the rows in them.
 */
#include "features/budget/models/budget_transactions.h"

#include "core/models/json_list.h"

namespace {
// Absent or null gives no element; anything but an array fails. An element
// that does not read is left out.
template <typename T> QList<T> listOf(const QJsonObject& json, const char* key, const char* record)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw JsonFormatError(
            QStringLiteral("BudgetTransactions: %1 is not a list").arg(QLatin1String(key)).toStdString());
    // Only an array reaches this call; a bad row costs that row, not the list.
    return readJsonList<T>(value, record);
}
} // namespace

BudgetTransactions BudgetTransactions::fromJson(const QJsonObject& json)
{
    BudgetTransactions result;
    const QJsonValue total = json.value(QStringLiteral("total"));
    // Absent or null leaves the sum at 0. A number sent as text throws here, unlike the amounts of
    // BudgetStatus.
    if (!total.isUndefined() && !total.isNull()) {
        if (!total.isDouble())
            throw JsonFormatError("BudgetTransactions: total is not a number");
        result.total = total.toDouble();
    }
    result.transactions = listOf<Transaction>(json, "transactions", "Transaction");
    result.planned = listOf<RecurringTransaction>(json, "planned", "RecurringTransaction");
    return result;
}
