#pragma once
// The periods the analytics page offers, in the order of its range control.
#include <QString>
#include <array>

enum class AnalyticsRange { month, lastMonth, threeMonths, sixMonths, year, twelveMonths };

inline constexpr std::array<AnalyticsRange, 6> kAnalyticsRanges = {
    AnalyticsRange::month,     AnalyticsRange::lastMonth, AnalyticsRange::threeMonths,
    AnalyticsRange::sixMonths, AnalyticsRange::year,      AnalyticsRange::twelveMonths};

// The text-table key of the range's label ("this_month", …).
QString analyticsRangeLabelKey(AnalyticsRange range);
