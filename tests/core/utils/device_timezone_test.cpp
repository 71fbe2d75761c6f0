/*
 * Checks how a clock reading, a zone name and a UTC offset lead to one IANA zone name. Most cases
 * pass all three explicitly; the last test installs a platform double and lets the function read
 * its clock instead.
 */
#include "core/utils/device_timezone.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
// Two fixed instants, one per season, because Paris and London change their offset between them
// and a zone must match at the given moment.
const QDateTime kWinter(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC);
const QDateTime kSummer(QDate(2026, 7, 15), QTime(9, 0), Qt::UTC);
} // namespace

TEST(DeviceTimezone, PicksTheZoneThatMatchesTheDeviceOffset)
{
    struct Case {
        QDateTime now;
        const char* name;
        int offsetHours;
        int offsetMinutes;
        const char* expected;
    };
    // A name counts only if its zone has the given offset; otherwise a zone with that offset is
    // sought. Etc names carry the reversed POSIX sign, so +5 hours is "Etc/GMT-5". They cover
    // whole hours only, which leaves +5:30 with "UTC".
    const Case cases[] = {
        {kWinter, "EAT", 3, 0, "Indian/Antananarivo"},
        {kWinter, "Indian/Antananarivo", 3, 0, "Indian/Antananarivo"},
        {kWinter, "Africa/Nairobi", 3, 0, "Africa/Nairobi"},
        {kSummer, "cest", 2, 0, "Europe/Paris"},
        {kWinter, "CEST", 1, 0, "Europe/Paris"},   // the table's zone matches the offset
        {kWinter, "BST", 0, 0, "Europe/London"},   // London is at +0 in winter
        {kWinter, "GMT+0", 0, 0, "Europe/London"}, // before "UTC" in the list
        {kSummer, "XYZ", 0, 0, "UTC"},             // London is at +1 in summer
        {kWinter, "America/Nowhere", -5, 0, "America/New_York"},
        {kWinter, "PKT", 5, 0, "Etc/GMT-5"},
        {kWinter, "XYZ", -3, 0, "Etc/GMT+3"},
        {kWinter, "IST", 5, 30, "UTC"},
        {kWinter, "", 4, 0, "Indian/Reunion"},
        {kWinter, "", 9, 0, "Asia/Tokyo"},
    };
    for (const Case& c : cases) {
        // The function takes seconds: 5 h 30 min becomes 18000 + 1800 = 19800.
        const int offset = c.offsetHours * 3600 + c.offsetMinutes * 60;
        EXPECT_EQ(detectDeviceTimezone(c.now, QString::fromLatin1(c.name), offset), c.expected)
            << c.name << " at " << offset;
    }
}

TEST(DeviceTimezone, ReadsThePlatformClock)
{
    const auto platform = TestPlatform::install();
    platform->clock->current = kWinter;
    platform->clock->zone = QTimeZone("Indian/Reunion");
    EXPECT_EQ(detectDeviceTimezone(), "Indian/Reunion");
    platform->clock->zone = QTimeZone(5 * 3600); // a bare offset, no IANA name
    EXPECT_EQ(detectDeviceTimezone(), "Etc/GMT-5");
}
