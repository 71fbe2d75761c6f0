/*
 * Pins the exact texts for money, compact numbers and savings rates, and the rounding of grid
 * intervals. The functions are called directly with plain values, so each case stands alone.
 */
#include "features/analytics/utils/analytics_format.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

TEST(AnalyticsFormat, MoneyWithOptionalSignAndHiding)
{
    EXPECT_EQ(analyticsMoney(12500, "MGA", false), "12 500 MGA");
    EXPECT_EQ(analyticsMoney(12500, "MGA", false, true), "+12 500 MGA");
    EXPECT_EQ(analyticsMoney(-3000.5, "EUR", false, true), QString::fromUtf8("\u22123 000.50 EUR"));
    // Without the sign option the amount is shown by its size alone, and the minus is lost.
    EXPECT_EQ(analyticsMoney(-3000.5, "EUR", false), "3 000.50 EUR");
    EXPECT_EQ(analyticsMoney(0, "MGA", false, true), "0 MGA");
    // Hiding masks the digits and the sign but keeps the currency.
    EXPECT_EQ(analyticsMoney(-3000.5, "EUR", true, true), QString::fromUtf8("•••• EUR"));
}

TEST(AnalyticsFormat, CompactNumbers)
{
    // Millions get one decimal below ten million, decided before rounding, hence "10.0 M" for 9
    // 999 999. Likewise 999 999 stays in thousands as "1000 k".
    const std::vector<std::pair<double, const char*>> cases = {
        {2'500'000, "2.5 M"}, {12'345'678, "12 M"}, {15'400, "15 k"}, {999, "999"},
        {999'999, "1000 k"},  {-15'400, "-15 k"},   {0, "0"},         {-2'500'000, "-2.5 M"},
        {1'000, "1 k"},       {0.4, "0"},           {-0.4, "0"},      {9'999'999, "10.0 M"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(analyticsCompact(value), text) << value;
}

TEST(AnalyticsFormat, NiceIntervalIsRoundAndNeverBelowTheValue)
{
    // Steps are 1, 2 or 5 times a power of ten: 21 250 exceeds 20 000, so it takes 50 000. Zero
    // and negative values give 1.
    const std::vector<std::pair<double, double>> cases = {
        {0.25, 0.5}, {21'250, 50'000}, {0, 1},  {-3, 1},    {1, 1},
        {1.5, 2},    {3, 5},           {7, 10}, {100, 100}, {0.03, 0.05},
    };
    for (const auto& [value, step] : cases) {
        EXPECT_DOUBLE_EQ(analyticsNiceInterval(value), step) << value;
        EXPECT_GE(analyticsNiceInterval(value), value);
    }
}

TEST(AnalyticsFormat, SavingsRateText)
{
    EXPECT_EQ(analyticsSavingsRateText(75.0), "75 %");
    EXPECT_EQ(analyticsSavingsRateText(-25.0), "-25 %");
    EXPECT_EQ(analyticsSavingsRateText(12.5), "13 %");
    // A small negative rate rounds to zero without keeping a minus.
    EXPECT_EQ(analyticsSavingsRateText(-0.2), "0 %");
    EXPECT_EQ(analyticsSavingsRateText(std::nullopt), QString::fromUtf8("\u2014"));
}
