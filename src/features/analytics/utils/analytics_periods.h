#pragma once
// The period a range covers on the day of `now`, and the period it is
// compared with. Bounds are the first instants of days in `zone`; the
// length carried over to a comparison period is counted in calendar days, so
// a daylight-saving change neither adds nor loses a day.
#include "features/analytics/models/analytics_period.h"
#include "features/analytics/models/analytics_range.h"

#include <QDateTime>
#include <QTimeZone>

AnalyticsPeriod analyticsBounds(AnalyticsRange range, const QDateTime& now, const QTimeZone& zone);
AnalyticsPeriod analyticsPreviousBounds(AnalyticsRange range, const QDateTime& now, const QTimeZone& zone);
// The last day the period covers (the day before its end).
QDate analyticsLastDay(const AnalyticsPeriod& period);
