/*
 * Turns subscription values into display text in French or English. The language code "fr" selects
 * French and any other value gives English, for both the wording and the locale. Amounts and rates
 * share groupedNumber, while dates go through formatDatePattern with a pattern chosen per
 * language.
 */
#include "features/subscriptions/utils/subscription_format.h"

#include "core/localization/app_locale.h"
#include "core/utils/date_pattern.h"
#include "core/utils/format_zelk_amount.h"

#include <QLocale>
#include <cmath>

namespace {
bool isFrench(const QString& language)
{
    return language == u"fr";
}

QLocale localeFor(const QString& language)
{
    return appLocale(isFrench(language));
}

// "#,##0" (rounded half away from zero) or "#,##0.00", groups separated by blanks.
QString groupedNumber(double value, bool whole)
{
    if (whole)
        return formatZelkAmount(std::nullopt, std::round(value));
    // Infinity and NaN have no decimal point either; the finiteness test below keeps ".00" from
    // being added to them.
    const QString text = formatZelkAmount(std::nullopt, value);
    // Written without decimals when the value rounds to a whole number of cents.
    return text.contains(u'.') || !std::isfinite(value) ? text : text + QLatin1String(".00");
}
} // namespace

QString cycleName(SubscriptionCycle cycle, const QString& language)
{
    const bool french = isFrench(language);
    switch (cycle) {
    case SubscriptionCycle::weekly:
        return french ? QStringLiteral("Hebdomadaire") : QStringLiteral("Weekly");
    case SubscriptionCycle::monthly:
        return french ? QStringLiteral("Mensuel") : QStringLiteral("Monthly");
    case SubscriptionCycle::quarterly:
        return french ? QStringLiteral("Trimestriel") : QStringLiteral("Quarterly");
    case SubscriptionCycle::yearly:
        // Leaves the switch so that yearly and any value outside the enum share the final return.
        break;
    }
    return french ? QStringLiteral("Annuel") : QStringLiteral("Yearly");
}

QString formatSubscriptionAmount(const QString& currency, double amount)
{
    // Ariary amounts are rounded to whole units: 1500.6 shows as 1 501. In other currencies 12 is
    // shown without decimals and 12.5 with them. The case of the code matters neither here nor in
    // currencySymbol.
    const bool whole = currency.toUpper() == u"MGA" || std::trunc(amount) == amount;
    return groupedNumber(amount, whole) + u' ' + currency;
}

QString dueLabel(const DetectedSubscription& subscription, const QString& language)
{
    const bool french = isFrench(language);
    const int n = subscription.daysUntil;
    switch (subscription.status) {
    case SubscriptionStatus::dueToday:
        return french ? QStringLiteral("Aujourd'hui") : QStringLiteral("Today");
    case SubscriptionStatus::late:
        // A late subscription has a negative day count, so the sign is turned: -3 reads "3 d
        // late".
        return french ? QStringLiteral("En retard \u00b7 %1 j").arg(-n) : QStringLiteral("%1 d late").arg(-n);
    case SubscriptionStatus::upcoming:
    case SubscriptionStatus::active:
        if (n == 1)
            return french ? QStringLiteral("Demain") : QStringLiteral("Tomorrow");
        // Up to 60 days the label counts days; from 61 it names the date, which is easier to place
        // than a large count.
        if (n <= 60)
            return french ? QStringLiteral("Dans %1 j").arg(n) : QStringLiteral("In %1 d").arg(n);
        return french
                   ? QStringLiteral("Le ") + formatDatePattern(subscription.nextDate, QStringLiteral("d MMM"),
                                                               localeFor(language))
                   : QStringLiteral("On ") + formatDatePattern(subscription.nextDate, QStringLiteral("MMM d"),
                                                               localeFor(language));
    case SubscriptionStatus::inactive: {
        // lastPayment needs at least one payment; a subscription without any passes an invalid
        // date on to the formatter.
        const QDate last = subscription.payments.isEmpty() ? QDate() : subscription.lastPayment().date.date();
        const QString month = formatDatePattern(last, QStringLiteral("MMM yyyy"), localeFor(language));
        return (french ? QStringLiteral("Dernier : ") : QStringLiteral("Last: ")) + month;
    }
    }
    return {};
}

QString formatChange(double percentage, const QString& language)
{
    // The sign is chosen apart from the digits, which use the absolute value, so that a true minus
    // sign appears instead of a hyphen. A change of -3.5 reads "−3,5 %" in French. The value is
    // already a percentage, as effectiveRates computes it.
    const QString sign = percentage > 0   ? QStringLiteral("+")
                         : percentage < 0 ? QStringLiteral("\u2212")
                                          : QString();
    QString digits = QString::number(std::abs(percentage), 'f', 1);
    if (isFrench(language))
        digits.replace(u'.', u',');
    return sign + digits + QStringLiteral(" %");
}

QString longDate(const QDate& date, const QString& language)
{
    // The locale supplies the names of days and months, but the order and commas come from the
    // pattern, so each language needs its own.
    return isFrench(language) ? formatDatePattern(date, QStringLiteral("EEEE d MMMM"), localeFor(language))
                              : formatDatePattern(date, QStringLiteral("EEEE, MMMM d"), localeFor(language));
}

QString shortDate(const QDate& date, const QString& language)
{
    return isFrench(language) ? formatDatePattern(date, QStringLiteral("d MMM yyyy"), localeFor(language))
                              : formatDatePattern(date, QStringLiteral("MMM d, yyyy"), localeFor(language));
}

QString formatRate(const PaymentRate& rate, const ReferencePrice& referencePrice, const QString& currency)
{
    // From 100 upward decimals add nothing useful: 4680.4 reads "1 € = 4 680 MGA", whereas a rate
    // such as 1.08 keeps its two decimals.
    return QStringLiteral("1 ") + currencySymbol(referencePrice.currency) + QStringLiteral(" = ") +
           groupedNumber(rate.rate, rate.rate >= 100) + u' ' + currency;
}

QString currencySymbol(const QString& currency)
{
    const QString upper = currency.toUpper();
    if (upper == u"EUR")
        return QStringLiteral("€");
    if (upper == u"USD")
        return QStringLiteral("$");
    if (upper == u"GBP")
        return QStringLiteral("£");
    // A code without a symbol here is returned as it was written, not in upper case.
    return currency;
}
