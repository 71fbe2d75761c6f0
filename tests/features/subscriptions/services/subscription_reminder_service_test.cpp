/*
 * Feeds lists of detected subscriptions to SubscriptionReminderService and checks which reminders
 * end up scheduled, for when and with what text. The tests build their input with subscription(),
 * run sync() on it and read the outcome from a recording scheduler, which keeps pending reminders
 * by identifier and counts schedules and cancels. The service is reached through static calls and
 * remembers the signature of its last run, so the fixture clears it before each test. Due times
 * are set against the fake platform's clock.
 */
#include "features/subscriptions/services/subscription_reminder_service.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/recording_subscription_reminders.h"
#include "support/run_task.h"

#include <QCoro/QCoroTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// The key and the category id are passed separately because the key tells subscriptions apart,
// while the reminder's identifier is built from the category. The category id alone may be shared,
// as c12:netflix and c12:spotify show.
DetectedSubscription subscription(const QString& key, qint64 categoryId, SubscriptionStatus status,
                                  QDate next, double estimate = 15000,
                                  const QString& name = QStringLiteral("Netflix"))
{
    DetectedSubscription s;
    s.key = key;
    s.category.id = categoryId;
    s.category.value = {{QStringLiteral("fr"), QStringLiteral("Abonnements")}};
    s.customName = name;
    s.status = status;
    s.nextDate = next;
    s.estimate = estimate;
    s.devise = QStringLiteral("MGA");
    return s;
}

class SubscriptionReminderServiceTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // The scheduler is installed first so that cancelAll acts on it. Clearing also forgets the
        // previous test's signature, which could otherwise make a first sync do nothing. The count
        // is reset last, so cancels made here do not show in the tests.
        SubscriptionReminderNotifications::install(scheduler);
        runTask(SubscriptionReminderService::cancelAll());
        scheduler->cancels = 0;
    }
    void TearDown() override { SubscriptionReminderNotifications::install(nullptr); }

    void sync(const QList<DetectedSubscription>& list, bool enabled = true,
              const QString& language = QStringLiteral("fr"))
    {
        runTask(SubscriptionReminderService::sync(list, enabled, language));
    }
    QList<int> pendingIds() const { return scheduler->pending.keys(); }
    QDate today() const { return platform->clock->current.date(); }
    QDateTime nineOn(QDate day) const { return QDateTime(day, QTime(9, 0), platform->clock->zone); }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<RecordingSubscriptionReminders> scheduler =
        std::make_shared<RecordingSubscriptionReminders>();
};
} // namespace

TEST_F(SubscriptionReminderServiceTest, DueTodayIsRemindedAtNineOnlyBeforeNine)
{
    const QList<DetectedSubscription> list{
        subscription(QStringLiteral("c12"), 12, SubscriptionStatus::dueToday, today())};
    platform->clock->current = QDateTime(today(), QTime(8, 59), platform->clock->zone);
    sync(list);
    // The identifier is 200000 plus the category id 12. At 8:59 the reminder is still ahead; at
    // nine itself it is too late, and that run also removes the one left pending.
    ASSERT_EQ(pendingIds(), QList<int>{200012});
    EXPECT_EQ(scheduler->pending[200012].at, nineOn(today()));

    platform->clock->current = QDateTime(today(), QTime(9, 0), platform->clock->zone);
    sync(list);
    EXPECT_TRUE(pendingIds().isEmpty());
}

TEST_F(SubscriptionReminderServiceTest, OnlyUpcomingAndActiveSubscriptionsGetReminders)
{
    const QDate far = today().addDays(200);
    sync({subscription(QStringLiteral("c1"), 1, SubscriptionStatus::late, today().addDays(-3)),
          subscription(QStringLiteral("c2"), 2, SubscriptionStatus::inactive, today().addDays(5)),
          subscription(QStringLiteral("c3"), 3, SubscriptionStatus::upcoming, today().addDays(2)),
          subscription(QStringLiteral("c4"), 4, SubscriptionStatus::active, far)});
    // Late and inactive ones are skipped even when their date lies ahead, as with category 2. The
    // active one is scheduled although it is 200 days away.
    EXPECT_EQ(pendingIds(), (QList<int>{200003, 200004}));
    EXPECT_EQ(scheduler->pending[200004].at, nineOn(far));
    EXPECT_EQ(scheduler->pending[200004].payload,
              QStringLiteral(R"({"type":"subscription_due","actionUrl":"/subscriptions"})"));
}

TEST_F(SubscriptionReminderServiceTest, IdentifiersTakeTheNextFreeNumberAndLargeCategoriesAreRefused)
{
    const QDate next = today().addDays(3);
    sync({subscription(QStringLiteral("c12:netflix"), 12, SubscriptionStatus::upcoming, next),
          subscription(QStringLiteral("c12:spotify"), 12, SubscriptionStatus::upcoming, next),
          subscription(QStringLiteral("c13"), 13, SubscriptionStatus::upcoming, next),
          subscription(QStringLiteral("c100000"), 100000, SubscriptionStatus::upcoming, next)});
    // The first subscription of category 12 takes 200012, the second finds it taken and gets
    // 200013, which pushes category 13 on to 200014. Category 100000 gets none.
    EXPECT_EQ(pendingIds(), (QList<int>{200012, 200013, 200014}));
}

TEST_F(SubscriptionReminderServiceTest, TextsFollowTheLanguage)
{
    const QList<DetectedSubscription> list{
        subscription(QStringLiteral("c12"), 12, SubscriptionStatus::upcoming, today().addDays(3), 15000)};
    sync(list, true, QStringLiteral("fr"));
    EXPECT_EQ(scheduler->pending[200012].title, QStringLiteral("Netflix prévu aujourd'hui"));
    EXPECT_EQ(scheduler->pending[200012].body,
              QStringLiteral("≈ 15 000 MGA. Pensez à l'enregistrer dans Zelk une fois payé."));

    // The language is part of the signature, so the same list is scheduled again with new texts.
    // Each of the two runs cancels once, hence the 2 below.
    sync(list, true, QStringLiteral("en"));
    EXPECT_EQ(scheduler->pending[200012].title, QStringLiteral("Netflix due today"));
    EXPECT_EQ(scheduler->pending[200012].body,
              QStringLiteral("≈ 15 000 MGA. Remember to record it in Zelk once paid."));
    EXPECT_EQ(scheduler->cancels, 2);
}

TEST_F(SubscriptionReminderServiceTest, TheSignatureDecidesWhenToScheduleAgain)
{
    const QDate next = today().addDays(3);
    QList<DetectedSubscription> list{
        subscription(QStringLiteral("c12"), 12, SubscriptionStatus::upcoming, next, 9999.5)};
    sync(list);
    sync(list);
    EXPECT_EQ(scheduler->schedules, 1);
    // The signature holds the switch, the language, then the key, the time and the rounded
    // estimate, 9999.5 giving 10000. The name is not in it, so a rename leaves the pending
    // reminder as it is.
    EXPECT_EQ(SubscriptionReminderService::currentSignature(),
              QStringLiteral("true|fr|c12@%1T09:00:00.000~10000").arg(next.toString(Qt::ISODate)));

    // A new name alone changes nothing; a new rounded estimate does.
    list[0].customName = QStringLiteral("Netflix Premium");
    sync(list);
    EXPECT_EQ(scheduler->schedules, 1);
    list[0].estimate = 12000;
    sync(list);
    EXPECT_EQ(scheduler->schedules, 2);

    // Forgotten by cancelAll: the same content schedules again.
    runTask(SubscriptionReminderService::cancelAll());
    EXPECT_TRUE(pendingIds().isEmpty());
    sync(list);
    EXPECT_EQ(scheduler->schedules, 3);
    EXPECT_EQ(pendingIds(), QList<int>{200012});
}

TEST_F(SubscriptionReminderServiceTest, SwitchedOffLeavesNothingPending)
{
    const QList<DetectedSubscription> list{
        subscription(QStringLiteral("c12"), 12, SubscriptionStatus::upcoming, today().addDays(3))};
    sync(list);
    sync(list, false, QStringLiteral("en"));
    EXPECT_TRUE(pendingIds().isEmpty());
    // When switched off, the signature leaves the list out, so it stays the same whatever
    // subscriptions are passed.
    EXPECT_EQ(SubscriptionReminderService::currentSignature(), QStringLiteral("false|en"));
}

TEST_F(SubscriptionReminderServiceTest, OverlappingRunsEndWithTheLatestList)
{
    scheduler->delay = 20ms;
    const QDate next = today().addDays(3);
    QList<DetectedSubscription> first, second, third;
    for (int id = 1; id <= 5; ++id)
        first.append(subscription(QStringLiteral("c%1").arg(id), id, SubscriptionStatus::upcoming, next));
    second.append(subscription(QStringLiteral("c20"), 20, SubscriptionStatus::upcoming, next));
    third.append(subscription(QStringLiteral("c30"), 30, SubscriptionStatus::upcoming, next));
    third.append(subscription(QStringLiteral("c31"), 31, SubscriptionStatus::upcoming, next));

    // The lambda stays in a named variable because the coroutine reads its captures through it
    // after each suspension. QCoro tasks start when called, so the first run is already under way
    // when the other two requests arrive.
    auto run = [&]() -> QCoro::Task<void> {
        auto a = SubscriptionReminderService::sync(first, true, QStringLiteral("fr"));
        co_await QCoro::sleepFor(30ms);
        auto b = SubscriptionReminderService::sync(second, true, QStringLiteral("fr"));
        auto c = SubscriptionReminderService::sync(third, true, QStringLiteral("fr"));
        co_await std::move(a);
        co_await std::move(b);
        co_await std::move(c);
    };
    runTask(run());
    EXPECT_EQ(pendingIds(), (QList<int>{200030, 200031}));
    // The waiting request for the second list was replaced before it ran.
    EXPECT_EQ(scheduler->cancels, 2);
}
