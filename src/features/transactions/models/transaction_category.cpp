/*
 * Turns a category's JSON record into a TransactionCategory and back, and picks the name to
 * display. Reading accepts camelCase or snake_case keys where both are listed, while writing gives
 * camelCase only, with unset optionals as null.
 */
#include "features/transactions/models/transaction_category.h"

#include "core/models/json_reader.h"

TransactionCategory TransactionCategory::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "TransactionCategory");
    TransactionCategory category;
    category.id = reader.requireInt({"id"});
    // A "value" that is missing or not an object becomes an empty map, so the category loads
    // without names instead of failing.
    const QJsonObject names = json.value(QLatin1String("value")).toObject();
    for (auto it = names.begin(); it != names.end(); ++it)
        category.value.insert(it.key(), it.value().isNull() ? QString() : Json::toText(it.value()));
    category.type = reader.requireString({"type"});
    // A blank code counts as absent; otherwise the trimmed text is kept, so " food " is stored as
    // "food".
    if (const auto code = reader.optionalString({"code"}); code && !code->trimmed().isEmpty())
        category.code = code->trimmed();
    category.status = reader.requireString({"status"});
    category.userId = reader.optionalInt({"userId", "user_id"});
    category.isGlobal = reader.optionalBool({"isGlobal", "is_global"}).value_or(true);
    // A photo that is blank or not a text leaves photoUrl unset and does not reject the category.
    if (const QJsonValue photo = reader.first({"photoUrl", "photo_url"}); photo.isString()) {
        const QString url = photo.toString().trimmed();
        if (!url.isEmpty())
            category.photoUrl = url;
    }
    return category;
}

QJsonObject TransactionCategory::toJson() const
{
    QJsonObject names;
    for (auto it = value.begin(); it != value.end(); ++it)
        names.insert(it.key(), it.value());
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("value"), names},
        {QStringLiteral("type"), type},
        {QStringLiteral("code"), code ? QJsonValue(*code) : QJsonValue()},
        {QStringLiteral("status"), status},
        {QStringLiteral("userId"), userId ? QJsonValue(*userId) : QJsonValue()},
        {QStringLiteral("isGlobal"), isGlobal},
        {QStringLiteral("photoUrl"), photoUrl ? QJsonValue(*photoUrl) : QJsonValue()},
    };
}

QString TransactionCategory::getName(const QString& languageCode) const
{
    // English is used when the language has no entry; an entry holding an empty name is returned
    // as it is.
    if (const auto it = value.constFind(languageCode); it != value.constEnd())
        return *it;
    return value.value(QStringLiteral("en"));
}
