/*
 * Finds a zone name for the device by trying ever weaker evidence: its own zone id, a table of
 * abbreviations, a list of common zones, then a fixed-offset name. Each guess must pass
 * matchesOffset before it is returned, and "UTC" is the last resort. The overload without
 * arguments only gathers the clock's values and passes them on.
 */
#include "core/utils/device_timezone.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"

#include <QTimeZone>
#include <array>

namespace {
bool matchesOffset(const QString& name, const QDateTime& now, int offsetSeconds)
{
    if (name.isEmpty())
        return false;
    // Constructed rather than looked up in the list of ids: that list leaves out the "Etc/" zones.
    const QTimeZone zone(name.toUtf8());
    return zone.isValid() && zone.offsetFromUtc(now) == offsetSeconds;
}

// Expects upper case. Winter and summer names may share a zone, as CET and CEST do; the caller's
// offset check then rejects a zone that does not fit `now`.
QString zoneForAbbreviation(const QString& abbreviation)
{
    static const std::array<std::pair<const char*, const char*>, 7> table{{
        {"EAT", "Indian/Antananarivo"},
        {"CET", "Europe/Paris"},
        {"CEST", "Europe/Paris"},
        {"BST", "Europe/London"},
        {"RET", "Indian/Reunion"},
        {"MUT", "Indian/Mauritius"},
        {"SAST", "Africa/Johannesburg"},
    }};
    for (const auto& [name, zone] : table) {
        if (abbreviation == QLatin1String(name))
            return QString::fromLatin1(zone);
    }
    return {};
}

// In order of preference: the users' usual zones first.
constexpr std::array<const char*, 17> kCandidates{
    "Indian/Antananarivo", "Europe/Paris",        "Indian/Reunion",
    "Indian/Mauritius",    "Europe/London",       "UTC",
    "Africa/Johannesburg", "Africa/Cairo",        "Europe/Berlin",
    "Asia/Dubai",          "America/New_York",    "America/Chicago",
    "America/Denver",      "America/Los_Angeles", "Asia/Shanghai",
    "Asia/Tokyo",          "Australia/Sydney",
};
} // namespace

QString detectDeviceTimezone(const QDateTime& now, const QString& zoneName, int offsetSeconds)
{
    if (zoneName.contains(u'/') && matchesOffset(zoneName, now, offsetSeconds))
        return zoneName;
    const QString fromTable = zoneForAbbreviation(zoneName.toUpper());
    if (!fromTable.isEmpty() && matchesOffset(fromTable, now, offsetSeconds))
        return fromTable;
    // The first zone with the right offset wins, so the result can depend on the date: an unnamed
    // +2 h gives Europe/Paris in July but Africa/Johannesburg in January, when Paris is at +1 h.
    for (const char* candidate : kCandidates) {
        if (matchesOffset(QString::fromLatin1(candidate), now, offsetSeconds))
            return QString::fromLatin1(candidate);
    }
    // Only whole hours have such names: -10800 seconds give -3 and "Etc/GMT+3", while an unmatched
    // offset of 19800 seconds ends as "UTC".
    if (offsetSeconds != 0 && offsetSeconds % 3600 == 0) {
        // The signs of these names are the reverse of the offset.
        const int hours = offsetSeconds / 3600;
        const QString name =
            hours > 0 ? QStringLiteral("Etc/GMT-%1").arg(hours) : QStringLiteral("Etc/GMT+%1").arg(-hours);
        if (matchesOffset(name, now, offsetSeconds))
            return name;
    }
    return QStringLiteral("UTC");
}

QString detectDeviceTimezone()
{
    // Without a platform clock, the system's time and zone are used.
    const Clock* clock = Platform::current().clock.get();
    const QDateTime now = clock ? clock->now() : QDateTime::currentDateTime();
    const QTimeZone zone = clock ? clock->timeZone() : QTimeZone::systemTimeZone();
    if (!zone.isValid())
        return QStringLiteral("UTC");
    const QString id = QString::fromUtf8(zone.id());
    // An id without a slash is no regional name, so the abbreviation is passed for the table
    // lookup.
    const QString name = id.contains(u'/') ? id : zone.abbreviation(now);
    return detectDeviceTimezone(now, name, zone.offsetFromUtc(now));
}
