/*
 * Checks how transactions become chart data: a period is cut into day or month buckets, rows add
 * to the inflow or outflow of their bucket, and the grid step and axis top follow from the
 * amounts. It also checks the list of largest outflows. Periods come either from the range
 * functions or from two dates given directly, which allows lengths right at the switch from days
 * to months.
 */
#include "features/analytics/analytics_test_rows.h"
#include "features/analytics/utils/analytics_chart.h"
#include "features/analytics/utils/analytics_periods.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace analytics_test;

namespace {
// Both bounds are midnights in the same zone, and the end is exclusive: 1 to 16 March gives 15
// daily buckets, the last one for the 15th.
AnalyticsPeriod period(const QDate& from, const QDate& to)
{
    return {QDateTime(from, QTime(0, 0), kTana), QDateTime(to, QTime(0, 0), kTana)};
}
} // namespace

TEST(AnalyticsChart, DailyUpTo62DaysMonthlyFrom63)
{
    // On 1 March 2025 the three months span 60 days; on 2 February, 64.
    const AnalyticsPeriod march = analyticsBounds(AnalyticsRange::threeMonths, at(2025, 3, 1), kTana);
    const AnalyticsChartSeries daily = AnalyticsChartSeries::of(march, {});
    EXPECT_TRUE(daily.perDay);
    // 31 days of January, 28 of February and 1 March itself.
    EXPECT_EQ(daily.buckets.size(), 60);
    EXPECT_EQ(daily.buckets.first().first, QDate(2025, 1, 1));
    EXPECT_EQ(daily.buckets.last().first, QDate(2025, 3, 1));

    const AnalyticsPeriod february = analyticsBounds(AnalyticsRange::threeMonths, at(2025, 2, 2), kTana);
    const AnalyticsChartSeries monthly = AnalyticsChartSeries::of(february, {});
    EXPECT_FALSE(monthly.perDay);
    EXPECT_EQ(monthly.buckets.size(), 3);
    // A month bucket carries the first day of its month, even when the period covers just two days
    // of it.
    EXPECT_EQ(monthly.buckets.last().first, QDate(2025, 2, 1));

    // The exact limit: 31 + 28 + 3 = 62 days stay daily, and one day more switches to months.
    EXPECT_TRUE(AnalyticsChartSeries::of(period(QDate(2025, 1, 1), QDate(2025, 3, 4)), {}).perDay);
    EXPECT_FALSE(AnalyticsChartSeries::of(period(QDate(2025, 1, 1), QDate(2025, 3, 5)), {}).perDay);
    EXPECT_EQ(
        AnalyticsChartSeries::of(analyticsBounds(AnalyticsRange::twelveMonths, at(2025, 3, 15), kTana), {})
            .buckets.size(),
        12);
    EXPECT_EQ(AnalyticsChartSeries::of(analyticsBounds(AnalyticsRange::sixMonths, at(2025, 3, 15), kTana), {})
                  .buckets.size(),
              6);
}

TEST(AnalyticsChart, RowsFillTheirBucketAndSetTheGrid)
{
    // Transfers count as outflow and internal transfers are left out, so 3 March holds 200 + 500 =
    // 700 and the 999 appears nowhere. The row at midnight belongs to the day that begins then.
    const QList<Transaction> rows = make({
        {.amount = 21250, .when = at(2025, 3, 1), .kind = Kind::income, .category = "Bonus"},
        {.amount = 300, .when = at(2025, 3, 1, 20), .category = "Food"},
        {.amount = 200, .when = at(2025, 3, 3, 0), .category = "Food"},
        {.amount = 500, .when = at(2025, 3, 3), .kind = Kind::transfer},
        {.amount = 999, .when = at(2025, 3, 3), .kind = Kind::internalTransfer},
        {.amount = 50, .when = at(2025, 2, 28), .category = "Food"}, // outside the buckets
    });
    const AnalyticsChartSeries series =
        AnalyticsChartSeries::of(period(QDate(2025, 3, 1), QDate(2025, 3, 16)), transactionRefs(rows));
    ASSERT_EQ(series.buckets.size(), 15);
    EXPECT_EQ(series.buckets[0], (ChartBucket{QDate(2025, 3, 1), 21250, 300}));
    EXPECT_EQ(series.buckets[1], (ChartBucket{QDate(2025, 3, 2), 0, 0}));
    EXPECT_EQ(series.buckets[2], (ChartBucket{QDate(2025, 3, 3), 0, 700}));
    // 21 250 / 4 = 5 312.5, rounded up to 10 000. The axis top is four steps plus a tenth: 4 × 10
    // 000 × 1.1 = 44 000.
    EXPECT_EQ(series.gridStep, 10000); // nice(21 250 / 4)
    EXPECT_DOUBLE_EQ(series.axisTop, 44000);

    const AnalyticsChartSeries monthly =
        AnalyticsChartSeries::of(period(QDate(2024, 10, 1), QDate(2025, 3, 16)), transactionRefs(rows));
    ASSERT_EQ(monthly.buckets.size(), 6);
    // Buckets run from October, so index 4 is February. The row of the 28th, outside the daily
    // period above, counts here.
    EXPECT_EQ(monthly.buckets[4], (ChartBucket{QDate(2025, 2, 1), 0, 50}));
    EXPECT_EQ(monthly.buckets[5], (ChartBucket{QDate(2025, 3, 1), 21250, 1000}));
}

TEST(AnalyticsChart, EmptyPeriodHasTheSmallestGrid)
{
    const AnalyticsChartSeries series =
        AnalyticsChartSeries::of(period(QDate(2025, 3, 1), QDate(2025, 3, 16)), {});
    // The same step as for a largest amount of 1, since 1 / 4 = 0.25 is rounded up to 0.5; the top
    // is again 4 × 0.5 × 1.1.
    EXPECT_EQ(series.gridStep, 0.5);
    EXPECT_DOUBLE_EQ(series.axisTop, 2.2);
}

TEST(AnalyticsChart, LargestOutflowsFirstAtMostSix)
{
    // Amounts are ten times the id. The transfer of 55 must land between 60 and 50, the income of
    // 5 000 must not appear, and the six places end at 40, leaving out ids 3 to 1.
    std::vector<Row> rows;
    for (int i = 1; i <= 8; ++i)
        rows.push_back({.id = i, .amount = double(i * 10), .when = at(2025, 3, i), .category = "Food"});
    rows.push_back(
        {.id = 20, .amount = 5000, .when = at(2025, 3, 9), .kind = Kind::income, .category = "Bonus"});
    rows.push_back({.id = 21, .amount = 55, .when = at(2025, 3, 9), .kind = Kind::transfer});
    const QList<Transaction> history = make(rows);
    QList<qint64> ids;
    for (const Transaction& row : analyticsLargestOutflows(transactionRefs(history)))
        ids.append(row.id);
    EXPECT_EQ(ids, (QList<qint64>{8, 7, 6, 21, 5, 4}));
    EXPECT_TRUE(analyticsLargestOutflows({}).isEmpty());
}
