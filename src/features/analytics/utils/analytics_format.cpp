/*
 * Writes numbers and dates as display text and supplies the rounding shared with the change texts
 * and the chart grid. Two roundings live side by side: fixed() sends halves away from zero,
 * analyticsWholeNumber() sends them upward. The functions keep no state, so language, currency and
 * hiding come in as arguments.
 */
#include "features/analytics/utils/analytics_format.h"

#include "core/localization/app_locale.h"
#include "core/utils/date_pattern.h"
#include "core/utils/format_zelk_amount.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace {
const QChar kMinusSign(0x2212);

// Rounded half away from zero to `decimals` places, "." as the mark; never "-0".
QString fixed(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    // Negative zero compares equal to 0, so this assignment drops its sign: -0.3 at 0 decimals
    // prints "0".
    if (rounded == 0)
        rounded = 0;
    return QString::number(rounded, 'f', decimals);
}
} // namespace

QString analyticsMoney(double amount, const QString& currency, bool amountsHidden, bool sign)
{
    // Hiding comes before the sign is chosen, so the text does not tell income from spending.
    if (amountsHidden)
        return QStringLiteral("•••• ") + currency;
    QString text;
    if (sign && amount > 0)
        text += u'+';
    else if (sign && amount < 0)
        text += kMinusSign;
    // Only the absolute value is formatted; without `sign`, -500 and 500 read alike.
    text += formatZelkAmount(currency, std::abs(amount));
    text += u' ';
    text += currency;
    return text;
}

QString analyticsCompact(double value)
{
    const double magnitude = std::abs(value);
    if (magnitude >= 1'000'000)
        return fixed(value / 1'000'000, magnitude < 10'000'000 ? 1 : 0) + QStringLiteral(" M");
    if (magnitude >= 1'000)
        return fixed(value / 1'000, 0) + QStringLiteral(" k");
    return fixed(value, 0);
}

double analyticsNiceInterval(double value)
{
    // Written as a negation so that NaN also lands here; the logarithm below needs a finite value
    // above 0.
    if (!(value > 0) || !std::isfinite(value))
        return 1;
    // The unit is the power of ten at or below the value: 230 gives 100 and n = 2.3, hence a step
    // of 500.
    const double unit = std::pow(10.0, std::floor(std::log10(value)));
    const double n = value / unit;
    if (n <= 1)
        return unit;
    if (n <= 2)
        return 2 * unit;
    if (n <= 5)
        return 5 * unit;
    return 10 * unit;
}

double analyticsWholeNumber(double value)
{
    // Halves go upward for negative values too: 2.5 becomes 3 and -2.5 becomes -2.
    const double rounded = std::floor(value + 0.5);
    return rounded == 0 ? 0 : rounded;
}

QString analyticsSavingsRateText(const std::optional<double>& rate)
{
    if (!rate)
        return QStringLiteral("\u2014");
    return QString::number(analyticsWholeNumber(*rate), 'f', 0) + QStringLiteral(" %");
}

QString analyticsDate(const QDate& day, const QString& pattern, bool french)
{
    // Noon avoids the hour around midnight that a daylight-saving change can skip in some zones,
    // which could otherwise shift the date.
    return formatDateTimePattern(QDateTime(day, QTime(12, 0)), pattern, appLocale(french));
}
