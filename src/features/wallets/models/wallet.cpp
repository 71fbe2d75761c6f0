/*
 * Builds a wallet from the server's JSON and derives a few answers from its fields. fromNestedJson
 * fills in a missing currency and hands over to fromJson, which reads the plain fields first and
 * the nested category and currency last. A wallet is a plain value: copyWith returns a changed
 * copy and leaves the one it is called on alone.
 */
#include "features/wallets/models/wallet.h"

#include "core/models/json_reader.h"

namespace {
const QString kDefaultDevise = QStringLiteral("MGA");
} // namespace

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
    // Every amount of a wallet is shown and summed by its currency: a blank
    // one is the default currency's.
    if (wallet.devise.trimmed().isEmpty())
        wallet.devise = kDefaultDevise;
    wallet.montant = reader.requireNumberOrText({"montant"});
    wallet.status = reader.requireString({"status"});
    // An absent flag counts as false, so an active wallet sent without flags is an everyday one.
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
    // Only an absent or null key is replaced here, because fromJson requires it. A blank text goes
    // through and gets the default there.
    if (devise.isUndefined() || devise.isNull()) {
        QJsonObject inDefault = json;
        inDefault.insert(QLatin1String("devise"), kDefaultDevise);
        return fromJson(inDefault);
    }
    return fromJson(json);
}

Wallet Wallet::copyWith(std::optional<bool> hidden, std::optional<double> balance) const
{
    Wallet copy = *this;
    // An empty optional keeps the field, so false and 0 are real values to set.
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
