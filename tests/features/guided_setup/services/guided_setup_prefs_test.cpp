/*
 * Checks when a skipped setup still counts as recent and how the skip and done markers are stored
 * for each user. The fixture's platform double supplies both inputs: its clock gives the current
 * time and zone, and its preference map holds the markers. A skip is stored as wall time without
 * an offset, so the clock's zone decides which moment it means.
 */
#include "features/guided_setup/services/guided_setup_prefs.h"
#include "support/platform_doubles.h"

#include <gtest/gtest.h>

namespace {
constexpr qint64 kUser = 12;
constexpr qint64 kMinuteMs = 60LL * 1000;
constexpr qint64 kHourMs = 60 * kMinuteMs;

class GuidedSetupPrefsTest : public testing::Test {
  protected:
    // Rebuilding the value from date and time alone drops the zone, so the text has no offset
    // suffix, like the text markSkipped writes.
    QString localText(qint64 offsetMs) const
    {
        const QDateTime at = platform->clock->current.addMSecs(offsetMs).toTimeZone(platform->clock->zone);
        return QDateTime(at.date(), at.time()).toString(Qt::ISODateWithMs);
    }
    QVariant stored(const QString& key) const { return platform->preferences->values.value(key); }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};
} // namespace

TEST_F(GuidedSetupPrefsTest, ASkipCountsForTwentyFourHoursOfElapsedTime)
{
    const QString key = GuidedSetupPrefs::skippedAtKey(kUser);
    EXPECT_EQ(key, "guided_setup_skipped_at_12");
    // The limit is exclusive: 23 h 59 min still counts, exactly 24 h does not. A time ahead of the
    // clock counts as recent, while unreadable text counts as no skip.
    const struct {
        const char* name;
        QVariant value;
        bool recent;
    } cases[] = {
        {"absent", QVariant(), false},
        {"23 h 59 min ago", localText(-(24 * kHourMs - kMinuteMs)), true},
        {"exactly 24 h ago", localText(-24 * kHourMs), false},
        {"25 h ago", localText(-25 * kHourMs), false},
        {"in the future", localText(kHourMs), true},
        {"not a date", QStringLiteral("x"), false},
        {"with a zone, 2 h ago",
         platform->clock->current.addMSecs(-2 * kHourMs).toUTC().toString(Qt::ISODate), true},
        {"microseconds, 1 h ago", localText(-kHourMs) + QStringLiteral("123"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform->preferences->values.remove(key);
        if (c.value.isValid())
            platform->preferences->values.insert(key, c.value);
        EXPECT_EQ(GuidedSetupPrefs::skippedRecently(kUser), c.recent);
    }
}

TEST_F(GuidedSetupPrefsTest, TheZoneChangeOfTheNightDoesNotStretchTheDay)
{
    // Paris leaves summer time on 2026-10-25: 24 h of elapsed time span 25 h of wall time.
    platform->clock->zone = QTimeZone("Europe/Paris");
    // Noon at UTC+1 is 11:00 UTC and the stored 12:30 at UTC+2 is 10:30 UTC, so 24.5 h have
    // passed, although the wall times differ by only 23.5 h.
    platform->clock->current = QDateTime(QDate(2026, 10, 25), QTime(12, 0), QTimeZone("Europe/Paris"));
    platform->preferences->values.insert(GuidedSetupPrefs::skippedAtKey(kUser),
                                         QStringLiteral("2026-10-24T12:30:00.000"));
    EXPECT_FALSE(GuidedSetupPrefs::skippedRecently(kUser));
}

TEST_F(GuidedSetupPrefsTest, MarkersAreWrittenPerUser)
{
    GuidedSetupPrefs::markSkipped(kUser);
    const QString text = stored(GuidedSetupPrefs::skippedAtKey(kUser)).toString();
    EXPECT_EQ(text, QStringLiteral("2026-03-14T10:00:00.000"));
    EXPECT_TRUE(GuidedSetupPrefs::skippedRecently(kUser));
    EXPECT_FALSE(GuidedSetupPrefs::skippedRecently(kUser + 1));

    GuidedSetupPrefs::markDone(kUser);
    // Finishing removes the skip marker; a missing key reads back as an invalid QVariant.
    EXPECT_FALSE(stored(GuidedSetupPrefs::skippedAtKey(kUser)).isValid());
    EXPECT_EQ(stored(QStringLiteral("guided_setup_done_12")), QVariant(true));
    EXPECT_FALSE(GuidedSetupPrefs::skippedRecently(kUser));
}
