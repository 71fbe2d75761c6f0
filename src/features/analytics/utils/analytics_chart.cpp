/*
 * Groups a period's rows into chart buckets and picks the rows with the largest outflows. The
 * series is built in order: empty buckets for each day or month, exact sums per bucket, then the
 * grid step from the largest sum. Rows are matched to buckets by index arithmetic instead of a
 * search, so the buckets must stay consecutive from the period's first day or month.
 */
#include "features/analytics/utils/analytics_chart.h"

#include "core/utils/minor_units.h"
#include "features/analytics/utils/analytics_format.h"
#include "features/analytics/utils/analytics_rows.h"
#include "features/transactions/utils/transaction_flow.h"

#include <QTimeZone>
#include <algorithm>
#include <vector>

namespace {
constexpr qint64 kMaxDailyBuckets = 62;
} // namespace

AnalyticsChartSeries AnalyticsChartSeries::of(const AnalyticsPeriod& period, const TransactionRefs& rows)
{
    AnalyticsChartSeries series;
    const QDate startDay = period.start.date();
    // The end is exclusive: 1 March to 1 April gives 31 days and 31 buckets, none for 1 April.
    const qint64 days = startDay.daysTo(period.end.date());
    series.perDay = days <= kMaxDailyBuckets;
    if (series.perDay) {
        for (qint64 i = 0; i < days; ++i)
            series.buckets.append({startDay.addDays(i)});
    } else {
        const QTimeZone zone = period.start.timeZone();
        for (QDate month(startDay.year(), startDay.month(), 1); month.startOfDay(zone) < period.end;
             month = month.addMonths(1))
            series.buckets.append({month});
    }

    // One currency per call is assumed, so the first row decides the decimals for each sum. With
    // no rows the sums stay at zero.
    const int decimals = rows.isEmpty() ? 2 : minorUnitDecimals(analyticsRowCurrency(*rows.first()));
    std::vector<MinorUnitSum> in(size_t(series.buckets.size()), MinorUnitSum(decimals));
    std::vector<MinorUnitSum> out(in);
    const qint64 count = series.buckets.size();
    const qint64 startJulian = startDay.toJulianDay();
    for (const Transaction* row : rows) {
        const qint64 julian = analyticsJulianDay(row->dateTransaction);
        qint64 index = julian - startJulian;
        if (!series.perDay) {
            const QDate day = QDate::fromJulianDay(julian);
            // Months are counted across years: with a start in November 2024, a row of February
            // 2025 gets 12 + 2 - 11 = 3, the fourth bucket.
            index = qint64(day.year() - startDay.year()) * 12 + day.month() - startDay.month();
        }
        // A row's day is read in its own offset, so it can fall just outside the buckets although
        // its instant lies within the period. Without this test the index would leave the vectors.
        if (index < 0 || index >= count)
            continue;
        const double flow = transactionFlowWithFee(*row);
        if (flow > 0)
            in[size_t(index)].add(flow);
        else if (flow < 0)
            out[size_t(index)].add(-flow);
    }

    // Starting at 1 keeps the grid step above zero when nothing flowed.
    double largest = 1.0;
    for (qint64 i = 0; i < count; ++i) {
        ChartBucket& bucket = series.buckets[i];
        bucket.in = in[size_t(i)].value();
        bucket.out = out[size_t(i)].value();
        largest = std::max({largest, bucket.in, bucket.out});
    }
    // A largest sum of 900 asks for 225 and gets a step of 500, so the axis ends at 2200. The step
    // is at least a quarter of the largest sum, which leaves room above the tallest value.
    series.gridStep = analyticsNiceInterval(largest / 4);
    series.axisTop = 4.4 * series.gridStep;
    return series;
}

QList<Transaction> analyticsLargestOutflows(const TransactionRefs& rows, int count)
{
    // Flows stay negative, so ascending order puts the largest outflow first, and the row index in
    // the pair settles ties.
    std::vector<std::pair<double, qsizetype>> outflows;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const double flow = transactionFlow(*rows.at(i));
        if (flow < 0)
            outflows.emplace_back(flow, i);
    }
    // A negative count gives an empty list, and a count beyond the outflows keeps them all.
    const auto kept = std::min(outflows.size(), size_t(std::max(count, 0)));
    // Ties keep the rows' order.
    std::partial_sort(outflows.begin(), outflows.begin() + qsizetype(kept), outflows.end());
    QList<Transaction> largest;
    largest.reserve(qsizetype(kept));
    for (size_t i = 0; i < kept; ++i)
        largest.append(*rows.at(outflows[i].second));
    return largest;
}
