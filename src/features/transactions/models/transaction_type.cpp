#include "features/transactions/models/transaction_type.h"

#include "core/models/json_reader.h"

TransactionType TransactionType::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "TransactionType");
    TransactionType type;
    type.id = reader.requireInt({"id"});
    const QJsonValue names = json.value(QLatin1String("value"));
    if (!names.isObject())
        reader.fail({"value"}, "is not an object");
    const QJsonObject object = names.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            reader.fail({"value"}, "holds a name that is not a text");
        type.value.insert(it.key(), it.value().toString());
    }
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
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("value"), names},
        {QStringLiteral("is_transfer"), isTransfer},
        {QStringLiteral("status"), status},
        {QStringLiteral("date_creation"), dateCreation.toString(Qt::ISODateWithMs)},
    };
}
