#pragma once
// The number texts of the analytics page: amounts, short axis numbers, whole
// percentages, and the step of the chart's grid.
#include <QString>
#include <optional>

// "12 500 MGA"; with `sign`, "+" above 0 and "−" (U+2212) below. While amounts
// are hidden, "•••• MGA" whatever the amount.
QString analyticsMoney(double amount, const QString& currency, bool amountsHidden, bool sign = false);

// "2.5 M", "12 M", "15 k", "999": the value axis and the donut's centre.
QString analyticsCompact(double value);

// A round step (1, 2 or 5 times a power of ten) not below `value`; 1 for 0 or less.
double analyticsNiceInterval(double value);

// `value` rounded to a whole number, halves upward.
double analyticsWholeNumber(double value);

// The savings rate card: "75 %", "-25 %" (a plain hyphen), or "—" without a rate.
QString analyticsSavingsRateText(const std::optional<double>& rate);

class QDate;
// `day` written with a text-table pattern ("d MMM y", "MMMM y": a lone "y" is
// the full year) in French or English.
QString analyticsDate(const QDate& day, const QString& pattern, bool french);
