/*
 * Checks how local reminders are scheduled, kept, shown and cancelled, against a clock that the
 * tests set by hand. Requests go in through two helpers, and the outcome is read back as one text
 * line per pending request with its due time in UTC. No test waits for a timer: it moves the clock
 * and calls fireDue itself. The fixture stores a user id and a token before it initialises the
 * service, because the schedule is kept in the preferences under a key that ends in the user's id.
 * Further instances on the same platform play an application restart.
 */
#include "core/localization/localization_notifier.h"
#include "core/services/local_notification_service.h"
#include "core/services/secure_storage_keys.h"
#include "core/services/session_resets.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
using Kind = LocalNotificationService::Kind;

// User 5 matches the id that the fixture puts into secure storage. The creation date is fixed, so
// a result depends only on the arguments and the test clock.
Reminder reminder(qint64 id, const QString& time, const QString& zone, bool active = true)
{
    return {.id = id,
            .userId = 5,
            .time = time,
            .timezone = zone,
            .isActive = active,
            .createdAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone(QByteArrayLiteral("UTC"))),
            .updatedAt = std::nullopt};
}

// Reads date and time as wall-clock time in the zone: 08:00 in Indian/Antananarivo is 05:00 UTC.
QDateTime at(const char* zone, QDate date, QTime time)
{
    return QDateTime(date, time, QTimeZone(zone));
}

class LocalNotificationServiceTest : public testing::Test {
  protected:
    void SetUp() override
    {
        platform->secureStorage->values.insert(SecureStorageKeys::kUserId, QStringLiteral("5"));
        platform->secureStorage->values.insert(SecureStorageKeys::kAccessToken, QStringLiteral("tok"));
        runTask(service->initialize());
    }

    // What the service keeps: kind, id and next time, in UTC.
    QStringList pending(const LocalNotificationService& s) const
    {
        QStringList lines;
        for (const auto& r : s.pending())
            lines << QStringLiteral("%1 %2 %3")
                         .arg(r.kind == Kind::DailyReminder ? "daily" : "subscription")
                         .arg(r.id)
                         .arg(r.due.toUTC().toString(Qt::ISODate));
        return lines;
    }
    // Looks at the fixture's own service; the overload with a parameter serves the tests that
    // create a second instance.
    QStringList pending() const { return pending(*service); }

    // Scheduling is a coroutine; running it to its end here lets a test read pending() on the very
    // next line.
    void schedule(const Reminder& r) { runTask(service->scheduleReminderNotification(r)); }
    void scheduleSubscription(int id, const QDateTime& when)
    {
        runTask(service->scheduleSubscriptionReminder(QStringLiteral("≈ 15 000 MGA"), id,
                                                      QStringLiteral("Netflix due today"), when));
    }

    // Declared before the service, so that the test platform is installed by the time the service
    // is constructed.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<LocalNotificationService> service = std::make_shared<LocalNotificationService>();
};
} // namespace

TEST_F(LocalNotificationServiceTest, FirstFireIsTodayOrTheNextCalendarDayInTheReminderZone)
{
    // "now" carries its own offset and "due" is in UTC. 17:00 in Antananarivo (+03:00) is still
    // ahead at 08:00, so it is due the same day at 14:00Z. In Paris 07:00 has passed at 23:30, so
    // it is due the next morning, at 06:00Z with the offset +01:00.
    struct Case {
        const char* now;
        const char* time;
        const char* zone;
        const char* due;
    } cases[] = {
        // 08:00 in Antananarivo: 07:30 has passed, so tomorrow.
        {"2026-03-14T08:00:00+03:00", "07:30", "Indian/Antananarivo", "2026-03-15T04:30:00Z"},
        {"2026-03-14T08:00:00+03:00", "17:00", "Indian/Antananarivo", "2026-03-14T14:00:00Z"},
        // At the very minute: today.
        {"2026-03-14T08:00:00+03:00", "08:00", "Indian/Antananarivo", "2026-03-14T05:00:00Z"},
        // A zone the database does not know is UTC.
        {"2026-03-14T08:00:00+03:00", "09:15", "Nowhere/Unknown", "2026-03-14T09:15:00Z"},
        // Late in the evening in Paris is already the next day in Antananarivo.
        {"2026-03-14T23:30:00+01:00", "07:00", "Europe/Paris", "2026-03-15T06:00:00Z"},
    };
    for (const Case& c : cases) {
        platform->clock->current = QDateTime::fromString(QString::fromLatin1(c.now), Qt::ISODate);
        // Each case uses id 7 again and so replaces the one before, which is why exactly one line
        // is expected without any cleaning up.
        schedule(reminder(7, QString::fromLatin1(c.time), QString::fromLatin1(c.zone)));
        EXPECT_EQ(pending(), QStringList{QStringLiteral("daily 7 %1").arg(QString::fromLatin1(c.due))})
            << c.time << " " << c.zone;
    }
}

TEST_F(LocalNotificationServiceTest, ADueReminderIsShownThenRepeatsTheNextDayAtTheSameTime)
{
    platform->clock->current = at("Indian/Antananarivo", QDate(2026, 3, 14), QTime(8, 0));
    schedule(reminder(7, QStringLiteral("07:30"), QStringLiteral("Indian/Antananarivo")));
    // At 08:00 the 07:30 reminder already belongs to 15 March, so firing now must show nothing.
    service->fireDue();
    EXPECT_TRUE(platform->notifications->shown.isEmpty());

    // The clock stands exactly on the due time, which must already count as due.
    platform->clock->current = at("Indian/Antananarivo", QDate(2026, 3, 15), QTime(7, 30));
    service->fireDue();
    ASSERT_EQ(platform->notifications->shown.size(), 1);
    const DesktopNotice shown = platform->notifications->shown[0];
    EXPECT_EQ(shown.key, QStringLiteral("reminder:7"));
    // No language is stored in this test, and the text is French; the sync test stores "en" and
    // gets the English title.
    EXPECT_EQ(shown.title, QStringLiteral("C'est l'heure d'enregistrer !"));
    EXPECT_EQ(shown.channel, QStringLiteral("transaction_reminders"));
    EXPECT_EQ(shown.payload, QStringLiteral("transaction_reminder"));
    // Showing the notice arms it again for 16 March, 07:30 local time, which is 04:30Z.
    EXPECT_EQ(pending(), QStringList{QStringLiteral("daily 7 2026-03-16T04:30:00Z")});
}

TEST_F(LocalNotificationServiceTest, DailyRepeatKeepsTheLocalTimeAcrossDaylightSavingChanges)
{
    // 29 March 2026 and 25 October 2026: Paris changes its offset overnight.
    platform->clock->current = at("Europe/Paris", QDate(2026, 3, 28), QTime(7, 0));
    schedule(reminder(3, QStringLiteral("07:30"), QStringLiteral("Europe/Paris")));
    QStringList localTimes;
    QList<qint64> gaps;
    QDateTime previous;
    // Each pass notes the due time, moves the clock onto it and fires, which arms the next day.
    // Three due times give two gaps.
    for (int i = 0; i < 3; ++i) {
        const QDateTime due = service->pending().value(0).due;
        localTimes << due.toTimeZone(QTimeZone("Europe/Paris")).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        // The first pass has no earlier due time to measure from.
        if (previous.isValid())
            gaps << previous.secsTo(due) / 3600;
        previous = due;
        platform->clock->current = due;
        service->fireDue();
    }
    EXPECT_EQ(localTimes, (QStringList{"2026-03-28 07:30", "2026-03-29 07:30", "2026-03-30 07:30"}));
    // Paris goes from +01:00 to +02:00 in the night to 29 March, so 07:30 moves from 06:30Z to
    // 05:30Z and only 23 hours pass. The following day is a full 24.
    EXPECT_EQ(gaps, (QList<qint64>{23, 24}));

    platform->clock->current = at("Europe/Paris", QDate(2026, 10, 24), QTime(8, 0));
    schedule(reminder(3, QStringLiteral("07:30"), QStringLiteral("Europe/Paris")));
    // On 25 October Paris is back at +01:00, so 07:30 is 06:30Z. Adding 24 hours to the previous
    // day's 05:30Z would ring an hour early.
    EXPECT_EQ(pending(), QStringList{QStringLiteral("daily 3 2026-10-25T06:30:00Z")});
}

TEST_F(LocalNotificationServiceTest, ARestartArmsTheKeptRequestsAndDoesNotShowMissedOnesLate)
{
    platform->clock->current = at("Indian/Antananarivo", QDate(2026, 3, 14), QTime(8, 0));
    schedule(reminder(7, QStringLiteral("17:00"), QStringLiteral("Indian/Antananarivo")));
    scheduleSubscription(200012, at("Indian/Antananarivo", QDate(2026, 3, 16), QTime(9, 0)));
    const QStringList before = pending();
    ASSERT_EQ(before.size(), 2);

    // A new instance on the same platform has only the stored requests to go by, as after a
    // restart.
    LocalNotificationService restarted;
    runTask(restarted.initialize());
    EXPECT_EQ(pending(restarted), before);
    EXPECT_TRUE(restarted.nextWake().has_value());

    // Closed for three days: the daily reminder waits for its next time, the one-off is gone.
    platform->clock->current = at("Indian/Antananarivo", QDate(2026, 3, 17), QTime(18, 0));
    LocalNotificationService later;
    runTask(later.initialize());
    // At 18:00 on 17 March the 17:00 reminder of that day has passed, so the next one is 18 March
    // at 14:00Z. The subscription notice of 16 March was a single one and is dropped.
    EXPECT_EQ(pending(later), QStringList{QStringLiteral("daily 7 2026-03-18T14:00:00Z")});
    // Firing right after the start shows that no missed time was left behind as due.
    later.fireDue();
    EXPECT_TRUE(platform->notifications->shown.isEmpty());
}

TEST_F(LocalNotificationServiceTest, CancellingOneKindLeavesTheOtherEvenUnderTheSameNumber)
{
    platform->clock->current = at("Indian/Antananarivo", QDate(2026, 3, 14), QTime(8, 0));
    // This reminder's number lies within the range used for subscriptions, so cancelling by number
    // alone would remove both requests.
    schedule(reminder(200001, QStringLiteral("17:00"), QStringLiteral("UTC")));
    scheduleSubscription(200001, at("Indian/Antananarivo", QDate(2026, 3, 16), QTime(9, 0)));
    ASSERT_EQ(pending().size(), 2);

    runTask(service->cancelSubscriptionReminders());
    EXPECT_EQ(pending(), QStringList{QStringLiteral("daily 200001 2026-03-14T17:00:00Z")});

    scheduleSubscription(200001, at("Indian/Antananarivo", QDate(2026, 3, 16), QTime(9, 0)));
    // The other direction: only the daily request goes, and the subscription with the same number
    // stays.
    runTask(service->cancelAllReminderNotifications());
    EXPECT_EQ(pending(), QStringList{QStringLiteral("subscription 200001 2026-03-16T06:00:00Z")});
}

TEST_F(LocalNotificationServiceTest, RefusedRequestsScheduleNothing)
{
    platform->clock->current = at("Indian/Antananarivo", QDate(2026, 3, 14), QTime(8, 0));
    // 07:30 UTC is still ahead at 05:00Z, so this one is really scheduled, and the malformed time
    // under the same id has something to replace.
    schedule(reminder(4, QStringLiteral("07:30"), QStringLiteral("UTC")));
    // A time without a colon is not scheduled, and the reminder it replaced is gone.
    schedule(reminder(4, QStringLiteral("0730"), QStringLiteral("UTC")));
    schedule(reminder(5, QStringLiteral("07:30"), QStringLiteral("UTC"), false));
    // Outside the subscription range, or not in the future.
    scheduleSubscription(199999, platform->clock->current.addSecs(3600));
    scheduleSubscription(300000, platform->clock->current.addSecs(3600));
    // The id is valid here, so only the past time can be the reason for the refusal.
    scheduleSubscription(200000, platform->clock->current.addSecs(-60));
    EXPECT_TRUE(pending().isEmpty());

    // 200000 is the first accepted id, next to the refused 199999; at the other end 300000 is
    // already outside.
    scheduleSubscription(200000, platform->clock->current.addSecs(3600));
    EXPECT_EQ(pending(), QStringList{QStringLiteral("subscription 200000 2026-03-14T06:00:00Z")});
}

TEST_F(LocalNotificationServiceTest, TheTimerWakesAtTheNextTimeOrWithinAMinute)
{
    platform->clock->current = at("Indian/Antananarivo", QDate(2026, 3, 14), QTime(8, 0));
    EXPECT_FALSE(service->nextWake().has_value());
    scheduleSubscription(200000, platform->clock->current.addSecs(20));
    // Twenty seconds ahead is below the limit, so the wait is exact.
    EXPECT_EQ(service->nextWake(), std::chrono::milliseconds(20000));
    scheduleSubscription(200000, platform->clock->current.addSecs(7200));
    // Same id, so the request 20 seconds ahead is replaced and the next is two hours away. The
    // wait is cut to the limit, which means a wake can come with nothing due yet.
    EXPECT_EQ(service->nextWake(), LocalNotificationService::kLongestWait);
}

TEST_F(LocalNotificationServiceTest, SyncSchedulesTheActiveRemindersInTheChosenLanguage)
{
    // Stored after the service was initialised, so the language has to be picked up when the
    // reminders are scheduled.
    platform->preferences->setValue(LocalizationNotifier::kLanguageKey, QStringLiteral("en"));
    platform->clock->current = at("Indian/Antananarivo", QDate(2026, 3, 14), QTime(8, 0));
    // Reminder 9 is not in the list synced next and must disappear: a sync replaces the daily
    // reminders instead of adding to them.
    schedule(reminder(9, QStringLiteral("06:00"), QStringLiteral("UTC")));
    runTask(service->syncReminders({reminder(1, QStringLiteral("07:30"), QStringLiteral("UTC")),
                                    reminder(2, QStringLiteral("08:30"), QStringLiteral("UTC"), false)}));
    ASSERT_EQ(pending(), QStringList{QStringLiteral("daily 1 2026-03-14T07:30:00Z")});
    EXPECT_EQ(service->pending()[0].title, QStringLiteral("Time to track your expenses!"));
}

TEST_F(LocalNotificationServiceTest, TheEndOfTheSessionCancelsAndForgetsTheUsersSchedule)
{
    platform->clock->current = at("Indian/Antananarivo", QDate(2026, 3, 14), QTime(8, 0));
    schedule(reminder(7, QStringLiteral("17:00"), QStringLiteral("UTC")));
    // Makes sure the schedule was really stored, otherwise the check after clear() would pass
    // without proving anything.
    ASSERT_TRUE(platform->preferences->contains(LocalNotificationService::kStoreKeyPrefix + "5"));

    service->clear();
    EXPECT_TRUE(pending().isEmpty());
    EXPECT_FALSE(service->nextWake().has_value());
    EXPECT_FALSE(platform->preferences->contains(LocalNotificationService::kStoreKeyPrefix + "5"));

    // The process-wide service is cleared by every session end.
    const auto shared = LocalNotificationService::instance();
    // The shared instance is a different object from the fixture's service, so it needs its own
    // initialize.
    runTask(shared->initialize());
    runTask(
        shared->scheduleReminderNotification(reminder(8, QStringLiteral("17:00"), QStringLiteral("UTC"))));
    ASSERT_EQ(shared->pending().size(), 1);
    // The test does not call clear() on the shared service: running the session resets has to
    // reach it.
    SessionResets::run();
    EXPECT_TRUE(shared->pending().isEmpty());
    EXPECT_FALSE(platform->preferences->contains(LocalNotificationService::kStoreKeyPrefix + "5"));
}
