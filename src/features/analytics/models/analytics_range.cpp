/*
 * Maps each range to the key of its label; twelveMonths leaves the switch for the final return,
 * which also answers a value outside the enumeration.
 */
#include "features/analytics/models/analytics_range.h"

QString analyticsRangeLabelKey(AnalyticsRange range)
{
    switch (range) {
    case AnalyticsRange::month:
        return QStringLiteral("this_month");
    case AnalyticsRange::lastMonth:
        return QStringLiteral("last_month");
    case AnalyticsRange::threeMonths:
        return QStringLiteral("3_months");
    case AnalyticsRange::sixMonths:
        return QStringLiteral("6_months");
    case AnalyticsRange::year:
        return QStringLiteral("this_year");
    case AnalyticsRange::twelveMonths:
        break;
    }
    return QStringLiteral("12_months");
}
