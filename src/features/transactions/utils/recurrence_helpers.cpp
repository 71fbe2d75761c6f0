/*
 * Formats UTC offsets and decides, by the platform clock, whether a date needs a one-time rule.
 */
#include "features/transactions/utils/recurrence_helpers.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"

#include <cstdlib>

QString formatUtcOffset(int offsetSeconds)
{
    // The sign is read from offsetSeconds below, since abs drops it: -34200 becomes 570 minutes,
    // then "-09:30".
    const int minutes = std::abs(offsetSeconds / 60);
    return QStringLiteral("%1%2:%3")
        .arg(QChar(offsetSeconds < 0 ? u'-' : u'+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

bool isFutureDay(const QDateTime& date)
{
    // A clock must be installed before this call. Both instants move to its zone, so a later hour
    // today is not a future day.
    const Clock& clock = *Platform::current().clock;
    const QTimeZone zone = clock.timeZone();
    return date.toTimeZone(zone).date() > clock.now().toTimeZone(zone).date();
}

std::optional<RecurrenceConfig> effectiveRecurrence(const std::optional<RecurrenceConfig>& config,
                                                    const QDateTime& date)
{
    if (config)
        return config;
    if (isFutureDay(date))
        return RecurrenceConfig::once(date.toTimeZone(Platform::current().clock->timeZone()).date());
    return std::nullopt;
}
