#pragma once
// Finding a wallet type by what the user types: names in every language and
// the icon key, compared without case, accents, blanks or punctuation, so
// "ORANGEMONEY" and "orange money" find "Orange Money".
#include "features/wallets/models/wallet_category.h"

#include <QList>
#include <QString>

// Lower case, the French accents folded, then only a–z and 0–9 kept.
QString normalizeWalletTypeText(const QString& text);
// The types that match `search` (all of them for an empty search), sorted by
// their normalised name in `languageCode` (else English).
QList<WalletCategory> matchingWalletTypes(const QList<WalletCategory>& types, const QString& search,
                                          const QString& languageCode);
// The tile name: the name in `languageCode`, else English, else "Unknown".
QString walletTypeTileName(const WalletCategory& type, const QString& languageCode);
// Up to two letters of the French name (else English) for a type without a
// logo: the first two characters of a one-word name, else the first letter of
// each of the first two words; capitals.
QString walletTypeInitials(const WalletCategory& type);
