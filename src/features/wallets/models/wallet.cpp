#include "features/wallets/models/wallet.h"

#include "core/models/json_reader.h"

Wallet Wallet::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "Wallet");
    Wallet wallet;
    wallet.id = reader.requireInt({"id"});
    wallet.type = reader.requireInt({"type"});
    wallet.name = reader.requireString({"name"});
    wallet.dateCreation = reader.requireDateTime({"dateCreation"});
    wallet.userId = reader.requireInt({"userId"});
    wallet.devise = reader.requireString({"devise"});
    // Every amount of a wallet is shown and summed by its currency.
    if (wallet.devise.trimmed().isEmpty())
        reader.fail({"devise"}, "is empty");
    wallet.montant = reader.requireNumberOrText({"montant"});
    wallet.status = reader.requireString({"status"});
    wallet.isEpargne = reader.optionalBool({"isEpargne"}).value_or(false);
    wallet.isRewardsWallet = reader.optionalBool({"isRewardsWallet"}).value_or(false);
    wallet.homeOrder = reader.optionalInt({"homeOrder"});
    wallet.isHiddenHome = reader.optionalBool({"isHiddenHome"}).value_or(false);
    if (const auto category = reader.optionalObject({"category"}))
        wallet.category = std::make_shared<const WalletCategory>(WalletCategory::fromJson(*category));
    if (const auto devise = reader.optionalObject({"deviseRelation"}))
        wallet.deviseRelation = std::make_shared<const WalletDevise>(WalletDevise::fromJson(*devise));
    return wallet;
}

Wallet Wallet::fromNestedJson(const QJsonObject& json)
{
    const QJsonValue devise = json.value(QLatin1String("devise"));
    if (devise.isUndefined() || devise.isNull() || (devise.isString() && devise.toString().trimmed().isEmpty())) {
        QJsonObject inMga = json;
        inMga.insert(QLatin1String("devise"), QStringLiteral("MGA"));
        return fromJson(inMga);
    }
    return fromJson(json);
}

Wallet Wallet::copyWith(std::optional<bool> hidden, std::optional<double> balance) const
{
    Wallet copy = *this;
    if (hidden)
        copy.isHiddenHome = *hidden;
    if (balance)
        copy.montant = *balance;
    return copy;
}

bool Wallet::isEveryday() const
{
    return status == u"active" && !isEpargne && !isRewardsWallet;
}

QString Wallet::currencySign() const
{
    return deviseRelation ? deviseRelation->symbole : devise;
}

std::optional<QString> Wallet::iconKey() const
{
    return category ? category->icon : std::nullopt;
}
