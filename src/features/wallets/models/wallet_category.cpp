/*
 * Reads a wallet category from JSON and picks its name for a language.
 */
#include "features/wallets/models/wallet_category.h"

#include "core/models/json_reader.h"

WalletCategory WalletCategory::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "WalletCategory");
    WalletCategory category;
    category.id = reader.requireInt({"id"});
    category.value = reader.requireTextMap({"value"});
    category.status = reader.requireString({"status"});
    category.icon = reader.optionalString({"icon"});
    return category;
}

QString WalletCategory::displayName(const QString& languageCode) const
{
    // The fallback applies only to an absent key: an empty name stored under languageCode is
    // returned as it is.
    return value.value(languageCode, value.value(QStringLiteral("en")));
}
