/*
 * Computes half-open periods, start included and end excluded, from a range and the current
 * instant. analyticsPreviousBounds() first asks analyticsBounds() for the current period, then
 * steps back from its start, either by an equal number of days or by whole months. Dates are
 * worked out first and become instants last, through midnight().
 */
#include "features/analytics/utils/analytics_periods.h"

namespace {
// The day's first instant: 00:00, or the end of a daylight-saving gap where
// a zone skips midnight itself (00:00 would not exist).
QDateTime midnight(const QDate& day, const QTimeZone& zone)
{
    return day.startOfDay(zone);
}

QDate monthStart(const QDate& day, int monthsBack)
{
    // Going to the 1st before stepping back keeps the day valid in any month, and addMonths()
    // crosses years: 31 January with 2 months back gives 1 November.
    return QDate(day.year(), day.month(), 1).addMonths(-monthsBack);
}
} // namespace

AnalyticsPeriod analyticsBounds(AnalyticsRange range, const QDateTime& now, const QTimeZone& zone)
{
    // The calendar day is taken in `zone`, since `now` may carry another zone where the date
    // differs.
    const QDate today = now.toTimeZone(zone).date();
    // As an exclusive end, tomorrow's start takes in the whole of today.
    const QDateTime tomorrow = midnight(today.addDays(1), zone);
    switch (range) {
    case AnalyticsRange::month:
        return {midnight(monthStart(today, 0), zone), tomorrow};
    case AnalyticsRange::lastMonth:
        return {midnight(monthStart(today, 1), zone), midnight(monthStart(today, 0), zone)};
    case AnalyticsRange::threeMonths:
        // The current month counts as one of the three: on 10 May the period starts on 1 March.
        return {midnight(monthStart(today, 2), zone), tomorrow};
    case AnalyticsRange::sixMonths:
        return {midnight(monthStart(today, 5), zone), tomorrow};
    case AnalyticsRange::year:
        return {midnight(QDate(today.year(), 1, 1), zone), tomorrow};
    case AnalyticsRange::twelveMonths:
        break;
    }
    return {midnight(monthStart(today, 11), zone), tomorrow};
}

AnalyticsPeriod analyticsPreviousBounds(AnalyticsRange range, const QDateTime& now, const QTimeZone& zone)
{
    const AnalyticsPeriod current = analyticsBounds(range, now, zone);
    const QDate start = current.start.date();
    const qint64 days = start.daysTo(current.end.date());
    const auto sameLength = [&](const QDate& from) {
        return AnalyticsPeriod{midnight(from, zone), midnight(from.addDays(days), zone)};
    };
    const auto monthsBefore = [&](int months) {
        return AnalyticsPeriod{midnight(monthStart(start, months), zone), current.start};
    };
    switch (range) {
    case AnalyticsRange::month:
        // A month in progress is compared with as many days of the month before: on 10 March, 1 to
        // 10 March against 1 to 10 February.
        return sameLength(monthStart(start, 1));
    case AnalyticsRange::lastMonth:
        return monthsBefore(1);
    case AnalyticsRange::threeMonths:
        // Whole months that end where the current period starts: for a start on 1 March, 1
        // December up to 1 March.
        return monthsBefore(3);
    case AnalyticsRange::sixMonths:
        return monthsBefore(6);
    case AnalyticsRange::year:
        return sameLength(QDate(start.year() - 1, 1, 1));
    case AnalyticsRange::twelveMonths:
        break;
    }
    return monthsBefore(12);
}

QDate analyticsLastDay(const AnalyticsPeriod& period)
{
    // The end is exclusive, so an end of 1 April gives 31 March.
    return period.end.date().addDays(-1);
}
