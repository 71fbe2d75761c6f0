#pragma once
// Helpers around repeat rules: the offset text sent with a rule, and the
// planned operation that a date on a future day becomes.
#include "features/transactions/models/recurrence_config.h"

#include <QDateTime>
#include <QString>
#include <optional>

// "+03:00", "-09:30", "+00:00": sign, two-digit hours, ":", two-digit minutes
// of an offset in seconds (truncated to whole minutes).
QString formatUtcOffset(int offsetSeconds);

// True when the calendar day of `date`, in the clock's time zone, comes after today's.
bool isFutureDay(const QDateTime& date);

// The given rule; else a one-time rule on the date's day when that day is in
// the future; else nothing (the entry is an ordinary transaction).
std::optional<RecurrenceConfig> effectiveRecurrence(const std::optional<RecurrenceConfig>& config,
                                                    const QDateTime& date);
