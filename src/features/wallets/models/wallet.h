#pragma once
// One money account of the user, as the server sends it. Read only: the client
// never writes a wallet back; balances change locally through copyWith.
#include "features/wallets/models/wallet_category.h"
#include "features/wallets/models/wallet_devise.h"

#include <QDateTime>
#include <memory>

class Wallet {
  public:
    qint64 id = 0;
    qint64 type = 0;
    QString name;
    QDateTime dateCreation;
    qint64 userId = 0;
    QString devise;
    double montant = 0;
    QString status;
    bool isEpargne = false;
    bool isRewardsWallet = false;
    std::optional<qint64> homeOrder;
    bool isHiddenHome = false;
    // Shared by the copies of a wallet.
    std::shared_ptr<const WalletCategory> category;
    std::shared_ptr<const WalletDevise> deviseRelation;

    // Throws JsonFormatError when a required key is missing or ill-typed, or a
    // nested record does not read. A blank currency is MGA, the default one.
    static Wallet fromJson(const QJsonObject& json);
    // A wallet nested in an operation or a rule: without a currency it counts
    // in MGA, as such records do; otherwise read as fromJson.
    static Wallet fromNestedJson(const QJsonObject& json);
    Wallet copyWith(std::optional<bool> isHiddenHome, std::optional<double> montant) const;

    // Active, and neither a savings nor a rewards wallet.
    bool isEveryday() const;
    // The currency sign shown: the nested currency's code, else `devise`.
    QString currencySign() const;
    // The icon key of its type, as the server sends it; nothing without a type.
    std::optional<QString> iconKey() const;
};
