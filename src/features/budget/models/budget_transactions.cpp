#include "features/budget/models/budget_transactions.h"

#include "core/models/json_reader.h"

#include <QJsonArray>

namespace {
// Absent or null gives no element; anything but an array of objects fails.
QList<QJsonObject> objects(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw JsonFormatError(
            QStringLiteral("BudgetTransactions: %1 is not a list").arg(QLatin1String(key)).toStdString());
    QList<QJsonObject> list;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject())
            throw JsonFormatError(QStringLiteral("BudgetTransactions: %1 holds a value that is not an object")
                                      .arg(QLatin1String(key))
                                      .toStdString());
        list.append(element.toObject());
    }
    return list;
}
} // namespace

BudgetTransactions BudgetTransactions::fromJson(const QJsonObject& json)
{
    BudgetTransactions result;
    const QJsonValue total = json.value(QStringLiteral("total"));
    if (!total.isUndefined() && !total.isNull()) {
        if (!total.isDouble())
            throw JsonFormatError("BudgetTransactions: total is not a number");
        result.total = total.toDouble();
    }
    for (const QJsonObject& row : objects(json, "transactions"))
        result.transactions.append(Transaction::fromJson(row));
    for (const QJsonObject& rule : objects(json, "planned"))
        result.planned.append(RecurringTransaction::fromJson(rule));
    return result;
}
