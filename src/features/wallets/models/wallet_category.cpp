#include "features/wallets/models/wallet_category.h"

#include "core/models/json_reader.h"

WalletCategory WalletCategory::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "WalletCategory");
    WalletCategory category;
    category.id = reader.requireInt({"id"});
    const QJsonValue names = json.value(QLatin1String("value"));
    if (!names.isObject())
        reader.fail({"value"}, "is not an object");
    const QJsonObject object = names.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            reader.fail({"value"}, "holds a name that is not a text");
        category.value.insert(it.key(), it.value().toString());
    }
    category.status = reader.requireString({"status"});
    category.icon = reader.optionalString({"icon"});
    return category;
}
