/*
 * Builds the texts and colours of the wallet pages from a Wallet and a few flags, and keeps no
 * state between calls. Brands are recognised by searching the lower-cased icon key and the English
 * and French type names for known words. Both colour functions try savings first and then the
 * brands in a fixed order, so the first match decides. Amounts are written in two ways, through
 * formatZelkAmount or through a QLocale.
 */
#include "features/wallets/utils/wallet_display.h"

#include "core/providers/hide_amounts_notifier.h"
#include "core/utils/format_zelk_amount.h"

#include <QLocale>
#include <cmath>

namespace {
const QString kMinus = QStringLiteral("\u2212");
const QString kMga = QStringLiteral("MGA");

struct BrandInputs {
    QString key;
    QString en;
    QString fr;
};

// A wallet without a category gives three empty strings, which contain none of the brand words, so
// it matches no brand.
BrandInputs brandInputs(const Wallet& wallet)
{
    if (!wallet.category)
        return {};
    return {wallet.category->icon.value_or(QString()).toLower(),
            wallet.category->value.value(QStringLiteral("en")).toLower(),
            wallet.category->value.value(QStringLiteral("fr")).toLower()};
}

bool anyContains(const QStringList& texts, const QStringList& words)
{
    for (const QString& text : texts) {
        for (const QString& word : words) {
            if (text.contains(word))
                return true;
        }
    }
    return false;
}
} // namespace

QString walletDeskMoney(const QString& currency, double amount, bool hidden)
{
    if (hidden)
        return QStringLiteral("•••• ") + currency;
    // The magnitude is formatted once beforehand to see whether it reads "0"; a negative amount
    // too small to show then gets no minus sign.
    const QString sign = amount < 0 && formatZelkAmount(currency, -amount) != u"0" ? kMinus : QString();
    return sign + formatZelkAmount(currency, std::fabs(amount)) + u' ' + currency;
}

QString headlineCurrency(const QList<Wallet>& wallets)
{
    if (wallets.isEmpty())
        return kMga;
    for (const Wallet& wallet : wallets) {
        if (wallet.devise == kMga)
            return kMga;
    }
    return wallets.first().devise;
}

QString walletsCountLine(bool french, int wallets, int everyday, int savings)
{
    if (french) {
        // The plural starts at 2, so 0 and 1 stay singular: 1, 1 and 0 give "1 portefeuille · 1
        // courant · 0 épargne". The savings word never changes.
        return QStringLiteral("%1 portefeuille%2 · %3 courant%4 · %5 épargne")
            .arg(wallets)
            .arg(wallets >= 2 ? QStringLiteral("s") : QString())
            .arg(everyday)
            .arg(everyday >= 2 ? QStringLiteral("s") : QString())
            .arg(savings);
    }
    return QStringLiteral("%1 wallets · %2 everyday · %3 savings").arg(wallets).arg(everyday).arg(savings);
}

QString walletRowTypeName(const Wallet& wallet, const QString& languageCode)
{
    if (!wallet.category)
        return {};
    const QMap<QString, QString>& names = wallet.category->value;
    // French steps in only when the language is missing from the map; a name that is present but
    // empty is returned as it is.
    if (names.contains(languageCode))
        return names.value(languageCode);
    return names.value(QStringLiteral("fr"));
}

bool isWalletOfBrand(const Wallet& wallet, WalletBrand brand)
{
    const BrandInputs in = brandInputs(wallet);
    const QStringList names{in.en, in.fr};
    switch (brand) {
    // The icon key may hold "orange" anywhere, but a name must hold "orange money" or be exactly
    // "orange", so a type merely named "Orange Card" does not match by its name.
    case WalletBrand::orangeMoney:
        return in.key.contains(QStringLiteral("orange")) ||
               anyContains(names, {QStringLiteral("orange money")}) || in.en == u"orange" ||
               in.fr == u"orange";
    case WalletBrand::bet216:
        return anyContains({in.key, in.en, in.fr}, {QStringLiteral("bet216"), QStringLiteral("bet261")});
    case WalletBrand::mvola:
        return anyContains({in.key, in.en, in.fr}, {QStringLiteral("mvola")});
    case WalletBrand::redotPay:
        return in.key.contains(QStringLiteral("redotpay")) ||
               anyContains(names, {QStringLiteral("redotpay"), QStringLiteral("redot pay")});
    // Asking for this value gives false even for a wallet of no known brand.
    case WalletBrand::other:
        break;
    }
    return false;
}

QColor walletPrimaryColor(const Wallet& wallet)
{
    if (wallet.isEpargne)
        return QColor(0xFFD4AF37);
    if (isWalletOfBrand(wallet, WalletBrand::mvola))
        return QColor(0xFFF4D03F);
    if (isWalletOfBrand(wallet, WalletBrand::bet216))
        return QColor(0xFF2E7D32);
    if (isWalletOfBrand(wallet, WalletBrand::orangeMoney))
        return QColor(0xFFFF7A00);
    return QColor(0xFF0A66C2);
}

std::pair<QColor, QColor> walletCardGradient(const Wallet& wallet)
{
    const auto faded = [](QColor colour) {
        colour.setAlphaF(0.8);
        return colour;
    };
    // The savings gold is the same on every surface: its lighter stop is the gold at 80 % over white.
    if (wallet.isEpargne)
        return {QColor(0xFFD4AF37), QColor(0xFFDDBF5F)};
    if (isWalletOfBrand(wallet, WalletBrand::redotPay))
        return {QColor(0xFFD62828), QColor(0xFFFF5A5F)};
    if (isWalletOfBrand(wallet, WalletBrand::mvola))
        return {QColor(0xFFF4D03F), QColor(0xFF2E7D32)};
    if (isWalletOfBrand(wallet, WalletBrand::bet216))
        return {QColor(0xFF2E7D32), QColor(0xFF1B5E20)};
    if (isWalletOfBrand(wallet, WalletBrand::orangeMoney))
        return {QColor(0xFFFF7A00), QColor(0xFFE65100)};
    // The second stop is the same blue at 80 % opacity, so the surface behind shows through,
    // unlike the savings stop, which is already blended.
    return {QColor(0xFF0A66C2), faded(QColor(0xFF0A66C2))};
}

QString walletSheetAmount(double amount, bool french)
{
    const QLocale locale =
        french ? QLocale(QLocale::French, QLocale::France) : QLocale(QLocale::English, QLocale::UnitedStates);
    QString text = locale.toString(amount, 'f', 2);
    // At most two decimals, without trailing zeros.
    const QString point = locale.decimalPoint();
    // "12.50" loses one zero; "12.00" loses both and then the point. The loop stops at the point,
    // so "100.00" becomes "100" and not "1".
    if (text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    // An amount such as -0.004 rounds to a signed zero. Both the U+2212 sign and the plain hyphen
    // are tested, since the locale chooses which one is written.
    if (text == kMinus + u'0' || text == u"-0")
        return QStringLiteral("0");
    return text;
}

ReservedLine walletReservedLine(bool french, const QString& symbol, double balance, double reserved,
                                bool hidden)
{
    // A balance of 100 with 130 reserved gives -30 and sets freeNegative. The flag follows the
    // real figure even when the mask hides both amounts.
    const double free = balance - reserved;
    const QString reservedText = (hidden ? kAmountMask : walletSheetAmount(reserved, french)) + u' ' + symbol;
    const QString freeText = (hidden ? kAmountMask : walletSheetAmount(free, french)) + u' ' + symbol;
    ReservedLine line;
    line.freeNegative = free < 0;
    line.free = freeText;
    if (french) {
        line.lead = QStringLiteral("dont ") + reservedText + QStringLiteral(" réservés · ");
        line.tail = QStringLiteral(" libres");
    } else {
        line.lead = reservedText + QStringLiteral(" reserved · ");
        line.tail = QStringLiteral(" free");
    }
    return line;
}
