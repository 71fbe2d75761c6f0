#pragma once
// The IANA time zone that best matches the device's clock, for new reminders.
#include <QDateTime>
#include <QString>

// From the platform's clock and zone. Never fails; "UTC" when nothing matches.
QString detectDeviceTimezone();

// `zoneName` is the device's zone id or abbreviation ("Indian/Antananarivo",
// "EAT"); `offsetSeconds` its offset from UTC at `now`. A candidate zone is
// kept only when its offset at `now` equals the device's.
QString detectDeviceTimezone(const QDateTime& now, const QString& zoneName, int offsetSeconds);
