/*
 * Exercises the reminders list provider against an HTTP peer with prepared replies: how long a
 * fetched list is kept, and what becomes of a request still under way when the session resets. The
 * fixture stores an access token, sets a fresh container and installs a recorder as the
 * notification service, whose calls are compared as plain strings. Simple reads go through ids(),
 * which runs the provider's future to its end. The reset tests hold a subscription instead, so
 * that the list is rebuilt while watched and its latest state lands in seen.
 */
#include "core/services/reminder_notifications.h"
#include "core/services/session_resets.h"
#include "features/reminders/providers/reminders_providers.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
// Builds the JSON array by hand, with rows that differ only in their id. {1, 2} gives two objects
// joined by a comma, and {} gives "[]", a valid answer with no reminders.
QByteArray reminders(std::initializer_list<int> ids)
{
    QByteArrayList rows;
    for (int id : ids)
        rows.append(QStringLiteral(R"({"id": %1, "userId": 5, "time": "07:30", "timezone": "UTC",
                                       "isActive": true, "createdAt": "2026-03-14T05:00:00Z"})")
                        .arg(id)
                        .toUtf8());
    return "[" + rows.join(",") + "]";
}

// A QCoro task runs as soon as it is called, up to its first suspension, so each call is recorded
// in order even when the caller does not await it.
class RecordingReminderNotifications : public ReminderNotifications {
  public:
    QCoro::Task<void> scheduleReminderNotification(Reminder r) override
    {
        calls.append(QStringLiteral("schedule %1").arg(r.id));
        co_return;
    }
    QCoro::Task<void> cancelReminderNotification(qint64 id) override
    {
        calls.append(QStringLiteral("cancel %1").arg(id));
        co_return;
    }
    QCoro::Task<void> cancelAllReminderNotifications() override
    {
        calls.append(QStringLiteral("cancel all"));
        co_return;
    }
    QCoro::Task<void> syncReminders(QList<Reminder>) override
    {
        calls.append(QStringLiteral("sync"));
        co_return;
    }
    QStringList calls;
};

class RemindersProvidersTest : public testing::Test {
  protected:
    void SetUp() override
    {
        pointAt(peer.baseUrl());
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        ReminderNotifications::install(scheduler);
    }
    void TearDown() override
    {
        // The installed service is static state: removing the recorder keeps later tests from
        // reporting to it.
        ReminderNotifications::install(nullptr);
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    QList<qint64> ids()
    {
        QList<qint64> result;
        for (const Reminder& r : runTask(ProviderContainer::current().future(remindersProvider)))
            result.append(r.id);
        return result;
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<RecordingReminderNotifications> scheduler =
        std::make_shared<RecordingReminderNotifications>();
    HttpPeer peer;
};
} // namespace

TEST_F(RemindersProvidersTest, TheListStaysUntilInvalidated)
{
    // The replies are used in order, one per request. If the second read fetched again it would
    // return {3} instead of {1, 2}, and the peer would count two requests.
    peer.on("GET", "/reminders",
            {HttpPeer::json(200, reminders({1, 2})), HttpPeer::json(200, reminders({3}))});
    EXPECT_EQ(ids(), (QList<qint64>{1, 2}));
    EXPECT_EQ(ids(), (QList<qint64>{1, 2}));
    EXPECT_EQ(peer.requests().size(), 1);
    ProviderContainer::current().invalidate(remindersProvider);
    EXPECT_EQ(ids(), (QList<qint64>{3}));
}

TEST_F(RemindersProvidersTest, TheSessionEndDropsTheListAndCancelsTheDevicesReminders)
{
    HttpPeer::Reply slow = HttpPeer::json(200, reminders({1}));
    // The delay keeps the first answer on its way while the reset runs. The empty list is the
    // reply to the request made afterwards.
    slow.delayMs = 300;
    peer.on("GET", "/reminders", {slow, HttpPeer::json(200, reminders({}))});
    std::optional<AsyncValue<QList<Reminder>>> seen;
    Subscription watcher = ProviderContainer::current().listen(
        remindersProvider, [&](const auto&, const AsyncValue<QList<Reminder>>& next) { seen = next; });

    // Without this wait the reset could run before any request had left, and there would be no
    // late answer to test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.requests().size() == 1; }, 10000));
    SessionResets::run(); // sign-out while the previous user's list is on its way
    // Checked without waiting: the cancellation has to be made within run() itself.
    EXPECT_EQ(scheduler->calls, (QStringList{"cancel all"}));
    // Twice the 300 ms delay, so the late answer has had time to arrive and would show up in seen
    // if it were accepted.
    QTest::qWait(600);
    // The list shown is the one asked for after the reset, never the late one.
    ASSERT_TRUE(seen && seen->hasValue());
    // An empty list identifies the second reply; the late one would have held reminder 1.
    EXPECT_TRUE(seen->value().isEmpty());
}

TEST_F(RemindersProvidersTest, AListFetchedWithTheOldSessionIsNeverShown)
{
    // The same user id as in the rows built by reminders().
    platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("5"));
    HttpPeer::Reply slow = HttpPeer::json(200, reminders({1}));
    slow.delayMs = 300;
    peer.on("GET", "/reminders", slow);
    std::optional<AsyncValue<QList<Reminder>>> seen;
    Subscription screen = ProviderContainer::current().listen(
        remindersProvider, [&](const auto&, const AsyncValue<QList<Reminder>>& next) { seen = next; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.requests().size() == 1; }, 10000));

    // The resets rebuild the watched list while the session is still stored; then it is wiped.
    SessionResets::run();
    // Seeing the second request at the peer proves that it left while the session was still
    // stored, so the wipe falls between that request and its answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.requests().size() == 2; }, 10000));
    platform->secureStorage->values.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen && !seen->isLoading(); }, 10000));
    // The watcher ends with an error and not with reminder 1, although the peer's reply was a
    // valid list.
    EXPECT_TRUE(seen->hasError());
}
