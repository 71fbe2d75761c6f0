#pragma once
// How the guided setup sorts the server's wallet types into its pages: by the
// type's icon key (the icon name before its first "."), against fixed key
// lists whose order is the order shown. Static and pure.
#include "features/wallets/models/wallet_category.h"

#include <QList>
#include <QStringList>
#include <optional>

class SetupCatalog {
  public:
    static const QStringList kMobileMoneyKeys;
    static const QStringList kMadagascarBankKeys;
    static const QStringList kFrenchBankKeys;
    static const QStringList kFeaturedOnlineKeys;

    // The icon before its first ".", trimmed and lower-cased; "" without an icon.
    static QString iconKey(const WalletCategory& category);
    // One type per key (the first of the catalogue with it), in the keys' order.
    static QList<WalletCategory> pick(const QList<WalletCategory>& categories, const QStringList& keys);
    static std::optional<WalletCategory> cashCategory(const QList<WalletCategory>& categories);
    static bool isCash(const WalletCategory& category);
    static bool isMobileMoney(const WalletCategory& category);
    static bool isBank(const WalletCategory& category);
    // Neither cash, Mobile Money nor a listed bank: the featured online accounts
    // first, in their order, then the rest by normalised name.
    static QList<WalletCategory> others(const QList<WalletCategory>& categories, const QString& lang);
    // The trimmed name in `lang` (else the other language); a missing or blank
    // one gives the map's first value, or "".
    static QString nameOf(const WalletCategory& category, const QString& lang);
    // Lower case, French accents folded, then only a-z and 0-9 kept.
    static QString normalize(const QString& text);
    // Whether the normalised query is found in the type's names and icon.
    static bool matches(const WalletCategory& category, const QString& query);

  private:
    static bool inList(const WalletCategory& category, const QStringList& keys);
};
