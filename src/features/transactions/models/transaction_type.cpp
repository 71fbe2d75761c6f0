/*
 * Turns a transaction type into JSON and back. Reading goes through one JsonReader, which is given
 * the name of the type being read.
 */
#include "features/transactions/models/transaction_type.h"

#include "core/models/json_reader.h"

TransactionType TransactionType::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "TransactionType");
    TransactionType type;
    type.id = reader.requireInt({"id"});
    type.value = reader.requireTextMap({"value"});
    // A type sent without the flag counts as an ordinary one; the other fields are all required.
    type.isTransfer = reader.optionalBool({"is_transfer", "isTransfer"}).value_or(false);
    type.status = reader.requireString({"status"});
    type.dateCreation = reader.requireDateTime({"date_creation", "dateCreation"});
    return type;
}

QJsonObject TransactionType::toJson() const
{
    QJsonObject names;
    for (auto it = value.begin(); it != value.end(); ++it)
        names.insert(it.key(), it.value());
    // Written under the snake_case keys, which fromJson accepts, so the result can be read back.
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("value"), names},
        {QStringLiteral("is_transfer"), isTransfer},
        {QStringLiteral("status"), status},
        {QStringLiteral("date_creation"), dateCreation.toString(Qt::ISODateWithMs)},
    };
}
