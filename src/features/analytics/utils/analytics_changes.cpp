/*
 * Turns pairs of figures, current and comparison, into short signed texts with a verdict of good
 * or bad. KeyFigureChanges::of() runs the card figures through analyticsChange() and
 * analyticsSavingsRateChange(), while category lines look up their earlier amount with
 * analyticsLineAmount() and pass it to analyticsTrend(). Both routes write their numbers through
 * signedWhole(). An empty optional means that there is nothing to compare with.
 */
#include "features/analytics/utils/analytics_changes.h"

#include "core/localization/text_tables.h"
#include "features/analytics/utils/analytics_format.h"

#include <cmath>

namespace {
const QChar kMinusSign(0x2212);

// The magnitude is rounded and the sign put in front, so 12.5 and -12.5 give 13 with either sign;
// rounding the signed value, halves upward, would turn -12.5 into -12.
QString signedWhole(double value, bool positive, const QString& unit)
{
    return (positive ? QStringLiteral("+") : QString(kMinusSign)) +
           QString::number(analyticsWholeNumber(std::abs(value)), 'f', 0) + unit;
}
} // namespace

std::optional<FigureChange> analyticsChange(double value, double previous, bool higherIsBetter)
{
    if (previous == 0)
        return std::nullopt;
    // Dividing by the absolute value keeps the direction right for a negative net: from -200 to
    // -100 gives +50 %, not −50 %.
    const double p = (value - previous) / std::abs(previous) * 100.0;
    return FigureChange{signedWhole(p, p >= 0, QStringLiteral(" %")), higherIsBetter ? p >= 0 : p <= 0};
}

std::optional<FigureChange> analyticsSavingsRateChange(const std::optional<double>& rate,
                                                       const std::optional<double>& previousRate)
{
    if (!rate || !previousRate)
        return std::nullopt;
    const double d = *rate - *previousRate;
    return FigureChange{signedWhole(d, d >= 0, QStringLiteral(" pts")), d >= 0};
}

KeyFigureChanges KeyFigureChanges::of(const AnalyticsStats& current, const AnalyticsStats& previous)
{
    KeyFigureChanges changes;
    changes.moneyIn = analyticsChange(current.moneyIn, previous.moneyIn, true);
    // A fall is good here: 120 down to 90 gives "−25 %" marked good. No change counts as good in
    // either direction.
    changes.moneyOut = analyticsChange(current.moneyOut, previous.moneyOut, false);
    changes.net = analyticsChange(current.net(), previous.net(), true);
    changes.savingsRate = analyticsSavingsRateChange(current.savingsRate(), previous.savingsRate());
    return changes;
}

QString analyticsTrend(const std::optional<double>& previousAmount, bool isFrench, double amount)
{
    if (!previousAmount || *previousAmount == 0)
        return zelkText(isFrench, QStringLiteral("new_2"));
    const double p = (amount - *previousAmount) / *previousAmount * 100.0;
    // The test comes before rounding: 200 to 201 is 0.5 % and reads as flat, 200 to 202 reads "+1
    // %".
    if (std::abs(p) < 1)
        return zelkText(isFrench, QStringLiteral("flat"));
    return signedWhole(p, p > 0, QStringLiteral(" %"));
}

std::optional<double> analyticsLineAmount(const QList<CategoryTotal>& lines, const QString& name)
{
    for (const CategoryTotal& line : lines) {
        if (line.name == name)
            return line.amount;
    }
    return std::nullopt;
}

double analyticsShareRatio(double amount, double total)
{
    return total > 0 ? amount / total : 0.0;
}

QString analyticsShareText(double amount, double total)
{
    // Each share is rounded on its own, so texts need not add up to 100: three equal shares read
    // 33 % each.
    return QString::number(std::round(analyticsShareRatio(amount, total) * 100.0), 'f', 0) +
           QStringLiteral(" %");
}
