/*
 * Turns amounts, wallets, dates and a balance series into the strings and numbers the home
 * displays. Each function works from its arguments alone; wording comes from the text tables or
 * from literals in French and English, and month names from the app locale. Digit grouping is left
 * to the shared amount formatter, while signs, cents and currency are added here.
 */
#include "features/home/utils/home_texts.h"

#include "core/localization/app_locale.h"
#include "core/localization/text_tables.h"
#include "core/utils/format_zelk_amount.h"

#include <QList>
#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace HomeTexts {

QString deskMoney(double amount, const QString& currency, bool sign, bool hidden)
{
    // Returns before the amount is looked at, so neither its sign nor its size shows through the
    // mask.
    if (hidden)
        return kMask + u' ' + currency;
    QString prefix;
    if (sign && amount > 0)
        prefix = QStringLiteral("+");
    else if (sign && amount < 0)
        prefix = kMinus;
    // The sign lives only in the prefix; with `sign` false a negative amount shows as its plain
    // magnitude.
    return prefix + formatZelkAmount(currency, std::abs(amount)) + u' ' + currency;
}

BigAmount bigAmount(double amount)
{
    const double whole = std::trunc(amount);
    // Grouped with plain spaces, and safe past the 64-bit range.
    QString wholeText = formatZelkAmount(std::nullopt, whole);
    // Truncating -0.50 leaves a zero, whose minus sign could be lost in formatting; writing "-0"
    // here gives "-0" and ".50".
    if (whole == 0 && std::signbit(amount) && amount != 0)
        wholeText = QStringLiteral("-0");
    // From 2^53 on a double holds no cents, and the amount times 100 may not fit an integer.
    const double magnitude = std::abs(amount);
    // For -12.05 the magnitude times 100 rounds to 1205, and the remainder 5 becomes ".05" below.
    // Below 9.0e15 the product stays under 9e17, which fits a qint64.
    const qint64 cents = magnitude < 9.0e15 ? std::llround(magnitude * 100) % 100 : 0;
    BigAmount parts{wholeText, {}};
    if (cents != 0)
        parts.cents = QStringLiteral(".%1").arg(cents, 2, 10, QChar(u'0'));
    return parts;
}

QString walletCardFootnote(const Wallet& wallet, const QString& languageCode)
{
    const bool french = languageCode == u"fr";
    QString label;
    if (wallet.isEpargne) {
        label = zelkText(french, QStringLiteral("savings_2"));
    } else {
        QString name;
        // A wallet named after its type in either language ("Espèces" read in
        // English) says nothing new: the same "everyday" in both languages.
        bool namedAfterType = false;
        if (wallet.category) {
            name = wallet.category->value.value(languageCode);
            // A missing translation falls back to the French name, and if that is blank too, to
            // "everyday" below.
            if (name.isEmpty())
                name = wallet.category->value.value(QStringLiteral("fr"));
            for (const QString& typeName : wallet.category->value)
                namedAfterType = namedAfterType ||
                                 typeName.trimmed().compare(wallet.name.trimmed(), Qt::CaseInsensitive) == 0;
        }
        name = name.trimmed();
        if (name.isEmpty() || namedAfterType)
            name = zelkText(french, QStringLiteral("everyday"));
        label = name;
    }
    return wallet.devise + QStringLiteral(" · ") + label;
}

QString offlineLine(const std::optional<QDateTime>& syncedAt, const QDateTime& now, bool french)
{
    if (!syncedAt)
        return zelkText(french, QStringLiteral("offline_saved_data"));
    // Moved into the zone of `now` before the dates are compared: 23:30 UTC on 4 March is already
    // 5 March at UTC+1.
    const QDateTime at = syncedAt->toTimeZone(now.timeZone());
    const QString time = at.toString(QStringLiteral("HH:mm"));
    if (at.date() == now.date())
        return (french ? QStringLiteral("Hors ligne · mis à jour à ")
                       : QStringLiteral("Offline · updated at ")) +
               time;
    if (french)
        return QStringLiteral("Hors ligne · mis à jour le ") +
               appLocale(true).toString(at.date(), QStringLiteral("d MMM")) + QStringLiteral(" à ") + time;
    return QStringLiteral("Offline · updated ") +
           appLocale(false).toString(at.date(), QStringLiteral("d MMM")) + QStringLiteral(" at ") + time;
}

QPair<double, double> chartRange(const QList<double>& series)
{
    // Even without data the range has a span, so callers can divide by it.
    if (series.isEmpty())
        return {0, 1};
    double lo = *std::min_element(series.begin(), series.end());
    double hi = *std::max_element(series.begin(), series.end());
    // A flat series at 100 becomes 99 to 101, then 98.7 to 101.3 with the padding; 0 to 100
    // becomes -15 to 115.
    if (hi - lo < 1) {
        hi += 1;
        lo -= 1;
    }
    const double pad = (hi - lo) * 0.15;
    return {lo - pad, hi + pad};
}

QString monthCaption(const QDate& date, bool french)
{
    if (french)
        return QStringLiteral("Bilan de ") + appLocale(true).toString(date, QStringLiteral("MMMM"));
    return appLocale(false).toString(date, QStringLiteral("MMMM")) + QStringLiteral(" summary");
}

} // namespace HomeTexts
