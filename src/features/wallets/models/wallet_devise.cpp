/*
 * Reads a currency record from JSON; all three keys are required, so a partial record never yields
 * a half-filled currency.
 */
#include "features/wallets/models/wallet_devise.h"

#include "core/models/json_reader.h"

WalletDevise WalletDevise::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "WalletDevise");
    WalletDevise devise;
    devise.id = reader.requireInt({"id"});
    devise.symbole = reader.requireString({"symbole"});
    devise.status = reader.requireString({"status"});
    return devise;
}
