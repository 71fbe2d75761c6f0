/*
 * Checks the start and end of each range, and of the period it is compared with, for fixed values
 * of now. Bounds are midnights in the given zone and the end is exclusive, so a range up to today
 * ends at tomorrow's start. The later tests use moments where UTC and local dates differ, where a
 * day is not 24 hours long, and where midnight does not exist.
 */
#include "features/analytics/utils/analytics_periods.h"
#include "support/qt_printers.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
const QTimeZone kTana("Indian/Antananarivo");

// Noon stays well clear of midnight, so the calendar day in the zone is not in doubt.
QDateTime noonOn(const QDate& day, const QTimeZone& zone = kTana)
{
    return QDateTime(day, QTime(12, 0), zone);
}

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

struct PeriodCase {
    QDate today;
    AnalyticsRange range;
    // Both ends are exclusive: the first day after the period, not its last day.
    QDate start, end, previousStart, previousEnd;
};
} // namespace

TEST(AnalyticsPeriods, RangesAndTheirComparisonPeriods)
{
    using R = AnalyticsRange;
    // The running month and year are compared with an equal number of days from the start of the
    // previous one: 1 to 15 March is 15 days, so 1 to 15 February. The other ranges are compared
    // with the whole months just before: three months from 1 November go with 1 August up to 1
    // November, although the current range stops on 20 January.
    const std::vector<PeriodCase> cases = {
        {d(2025, 3, 15), R::month, d(2025, 3, 1), d(2025, 3, 16), d(2025, 2, 1), d(2025, 2, 16)},
        {d(2025, 3, 15), R::lastMonth, d(2025, 2, 1), d(2025, 3, 1), d(2025, 1, 1), d(2025, 2, 1)},
        // 31 days from 1 February run into March.
        {d(2025, 3, 31), R::month, d(2025, 3, 1), d(2025, 4, 1), d(2025, 2, 1), d(2025, 3, 4)},
        {d(2024, 3, 31), R::month, d(2024, 3, 1), d(2024, 4, 1), d(2024, 2, 1), d(2024, 3, 3)},
        {d(2025, 1, 20), R::month, d(2025, 1, 1), d(2025, 1, 21), d(2024, 12, 1), d(2024, 12, 21)},
        {d(2025, 1, 20), R::lastMonth, d(2024, 12, 1), d(2025, 1, 1), d(2024, 11, 1), d(2024, 12, 1)},
        {d(2025, 1, 20), R::threeMonths, d(2024, 11, 1), d(2025, 1, 21), d(2024, 8, 1), d(2024, 11, 1)},
        {d(2025, 1, 1), R::lastMonth, d(2024, 12, 1), d(2025, 1, 1), d(2024, 11, 1), d(2024, 12, 1)},
        {d(2025, 3, 15), R::sixMonths, d(2024, 10, 1), d(2025, 3, 16), d(2024, 4, 1), d(2024, 10, 1)},
        // 161 days from 1 January of a leap year end on 10 June.
        {d(2025, 6, 10), R::year, d(2025, 1, 1), d(2025, 6, 11), d(2024, 1, 1), d(2024, 6, 10)},
        {d(2025, 3, 15), R::twelveMonths, d(2024, 4, 1), d(2025, 3, 16), d(2023, 4, 1), d(2024, 4, 1)},
        {d(2025, 12, 31), R::month, d(2025, 12, 1), d(2026, 1, 1), d(2025, 11, 1), d(2025, 12, 2)},
    };
    for (const PeriodCase& c : cases) {
        // Names the failing row by its day and range, as the checks below are shared by the whole
        // table.
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " " +
                     analyticsRangeLabelKey(c.range).toStdString());
        const QDateTime now = noonOn(c.today);
        const AnalyticsPeriod current = analyticsBounds(c.range, now, kTana);
        const AnalyticsPeriod previous = analyticsPreviousBounds(c.range, now, kTana);
        EXPECT_EQ(current.start, QDateTime(c.start, QTime(0, 0), kTana));
        EXPECT_EQ(current.end, QDateTime(c.end, QTime(0, 0), kTana));
        EXPECT_EQ(previous.start, QDateTime(c.previousStart, QTime(0, 0), kTana));
        EXPECT_EQ(previous.end, QDateTime(c.previousEnd, QTime(0, 0), kTana));
    }
}

TEST(AnalyticsPeriods, DaysAreTakenInTheGivenZone)
{
    // 22:30 UTC on 31 March is already 1 April in Antananarivo.
    const QDateTime now(QDate(2025, 3, 31), QTime(22, 30), QTimeZone::utc());
    // Antananarivo is three hours ahead, so it is 01:30 on 1 April there. Taking the day in UTC
    // would give March as the month.
    const AnalyticsPeriod current = analyticsBounds(AnalyticsRange::month, now, kTana);
    EXPECT_EQ(current.start, QDateTime(QDate(2025, 4, 1), QTime(0, 0), kTana));
    EXPECT_EQ(current.end, QDateTime(QDate(2025, 4, 2), QTime(0, 0), kTana));
    // The last day is the one before the exclusive end.
    EXPECT_EQ(analyticsLastDay(current), QDate(2025, 4, 1));
}

TEST(AnalyticsPeriods, ComparisonLengthCountsCalendarDaysAcrossDaylightSaving)
{
    // Paris springs forward on 30 March 2025: March is 31 calendar days but
    // an hour short of 31 × 24 h, so counting hours would lose a day.
    const QTimeZone paris("Europe/Paris");
    const AnalyticsPeriod previous =
        analyticsPreviousBounds(AnalyticsRange::month, noonOn(QDate(2025, 3, 31), paris), paris);
    EXPECT_EQ(previous.start, QDateTime(QDate(2025, 2, 1), QTime(0, 0), paris));
    // 31 days from 1 February are the 28 of February and 3 of March; with 30 days the end would be
    // 3 March.
    EXPECT_EQ(previous.end, QDateTime(QDate(2025, 3, 4), QTime(0, 0), paris));

    // The same for the year so far, over the autumn change.
    const AnalyticsPeriod year =
        analyticsPreviousBounds(AnalyticsRange::year, noonOn(QDate(2025, 11, 5), paris), paris);
    // 1 January to 5 November 2025 is 309 days. Counted from 1 January of the leap year 2024, they
    // end one calendar day earlier, on 4 November, which makes the 5th the exclusive end.
    EXPECT_EQ(year.end, QDateTime(QDate(2024, 11, 5), QTime(0, 0), paris));
}

TEST(AnalyticsPeriods, DayWhoseMidnightIsSkippedStartsAtItsFirstInstant)
{
    // Santiago moves its clocks from 00:00 to 01:00 on 8 September 2024.
    const QTimeZone santiago("America/Santiago");
    const AnalyticsPeriod current =
        analyticsBounds(AnalyticsRange::month, noonOn(QDate(2024, 9, 7), santiago), santiago);
    // The end falls on the skipped midnight, so its validity is settled before it is compared.
    ASSERT_TRUE(current.end.isValid());
    EXPECT_EQ(current.end, QDateTime(QDate(2024, 9, 8), QTime(1, 0), santiago));
    EXPECT_TRUE(current.contains(QDateTime(QDate(2024, 9, 7), QTime(23, 30), santiago)));
    // Stepping back from 01:00 on the 8th must still reach the 7th, not stay on the same day.
    EXPECT_EQ(analyticsLastDay(current), QDate(2024, 9, 7));
}
