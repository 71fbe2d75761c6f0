#pragma once
// How the wallet pages write and colour a wallet: money figures, the headline
// currency and counts of the wallets page, and the brand colours of the
// details sheet (savings gold, MVola, the betting wallet, Orange Money,
// RedotPay, else the accent blue).
#include "features/wallets/models/wallet.h"

#include <QColor>
#include <QList>
#include <QString>

// "−" (U+2212) for a negative amount, the figures of its magnitude, a blank
// and the currency; "•••• " and the currency when amounts are hidden.
QString walletDeskMoney(const QString& currency, double amount, bool hidden);
// "MGA" when any wallet (or none) is in MGA, else the first wallet's currency.
QString headlineCurrency(const QList<Wallet>& wallets);
// "3 portefeuilles · 2 courants · 1 épargne" / "3 wallets · 2 everyday · 1 savings".
QString walletsCountLine(bool french, int wallets, int everyday, int savings);
// The type's name in `languageCode`, else French, else empty (the row's second line).
QString walletRowTypeName(const Wallet& wallet, const QString& languageCode);

enum class WalletBrand { other, orangeMoney, bet216, mvola, redotPay };
bool isWalletOfBrand(const Wallet& wallet, WalletBrand brand);
// Gold for savings, then MVola, the betting wallet, Orange Money, else blue.
QColor walletPrimaryColor(const Wallet& wallet);
// The balance card's gradient, from its top left to its bottom right.
std::pair<QColor, QColor> walletCardGradient(const Wallet& wallet);

// "#,##0.##" in the French (fr_FR) or English (en_US) conventions.
QString walletSheetAmount(double amount, bool french);
// The reserved line: "dont R réservés · F libres" / "R reserved · F free",
// with the free part apart so that it can be drawn in bold when negative.
struct ReservedLine {
    QString lead;
    QString free;
    QString tail;
    bool freeNegative = false;
    QString text() const { return lead + free + tail; }
};
ReservedLine walletReservedLine(bool french, const QString& symbol, double balance, double reserved,
                                bool hidden);
