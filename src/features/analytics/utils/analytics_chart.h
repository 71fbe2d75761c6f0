#pragma once
// The money in and out chart of a period: one bucket per day for periods of
// under 63 days, one per month otherwise, and the step of its value grid.
#include "features/analytics/models/analytics_period.h"
#include "features/analytics/utils/analytics_rows.h"

#include <QDate>
#include <QList>

class ChartBucket {
  public:
    QDate first; // the day, or the 1st of the month
    double in = 0;
    double out = 0;

    bool operator==(const ChartBucket&) const = default;
};

class AnalyticsChartSeries {
  public:
    bool perDay = true;
    QList<ChartBucket> buckets;
    double gridStep = 1;
    double axisTop = 4.4;

    // The series of `rows` (the period's rows, in one currency) over `period`.
    static AnalyticsChartSeries of(const AnalyticsPeriod& period, const TransactionRefs& rows);
};

// The rows that take money out, largest outflow first, at most `count`.
QList<Transaction> analyticsLargestOutflows(const TransactionRefs& rows, int count = 6);
