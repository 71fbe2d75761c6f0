#pragma once
// The texts of the desktop home's figures: amounts with their sign and
// currency (or bullets while amounts are hidden), the large balance split in
// parts, the wallet footnote, the offline line and the chart's value range.
#include "features/wallets/models/wallet.h"

#include <QDateTime>
#include <QPair>
#include <QString>
#include <optional>

namespace HomeTexts {
inline const QString kMinus = QStringLiteral("\u2212");
inline const QString kMask = QStringLiteral("••••");

// "•••• EUR" while hidden; else an optional sign ("+", U+2212, or none for 0),
// the magnitude and the currency.
QString deskMoney(double amount, const QString& currency, bool sign, bool hidden);

struct BigAmount {
    QString whole; // French digit grouping, minus sign kept
    QString cents; // ".05", or empty when the cents are 0
};
BigAmount bigAmount(double amount);

// The currency and "Épargne"/"Courant" or the wallet type's label.
QString walletCardFootnote(const Wallet& wallet, const QString& languageCode);

// The one-line offline notice for the last server sync (none: saved data).
QString offlineLine(const std::optional<QDateTime>& syncedAt, const QDateTime& now, bool french);

// The vertical range of the balance chart: widened by 1 each way when flat,
// then padded by 15 % of the span.
QPair<double, double> chartRange(const QList<double>& series);

// "Bilan de mars" / "March summary".
QString monthCaption(const QDate& date, bool french);
} // namespace HomeTexts
