#include "core/services/session_resets.h"
#include "features/notifications/providers/notification_providers.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
QByteArray entry(int id, int userId, bool read = false)
{
    return QStringLiteral(R"({"id": %1, "userId": %2, "type": "daily_tip", "titleEn": "T%1", "titleFr": "T%1",
                              "messageEn": "M", "messageFr": "M", "isRead": %3,
                              "dateCreation": "2026-03-14T07:00:00Z"})")
        .arg(id)
        .arg(userId)
        .arg(read ? "true" : "false")
        .toUtf8();
}

QByteArray list(std::initializer_list<QByteArray> entries)
{
    QByteArrayList all(entries);
    return "[" + all.join(",") + "]";
}

// "id:r" for a read entry, "id" for an unread one.
QStringList summary(const QList<ZelkNotification>& notifications)
{
    QStringList result;
    for (const ZelkNotification& n : notifications)
        result.append(QString::number(n.id) + (n.isRead ? QStringLiteral(":r") : QString()));
    return result;
}

class NotificationsNotifierTest : public testing::Test {
  protected:
    void SetUp() override
    {
        pointAt(peer.baseUrl());
        signIn(5);
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    void TearDown() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }

    void signIn(qint64 userId)
    {
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
        platform->secureStorage->values.insert(QStringLiteral("user_id"), QString::number(userId));
    }
    std::shared_ptr<NotificationsNotifier> notifier(qint64 userId = 5)
    {
        return ProviderContainer::current().notifier(notificationsNotifierProvider(userId));
    }
    UserNotificationsState state(qint64 userId = 5)
    {
        return ProviderContainer::current().read(notificationsNotifierProvider(userId));
    }
    QStringList shown(qint64 userId = 5) { return summary(state(userId).notifications.valueOr({})); }
    QStringList mirrored()
    {
        return summary(ProviderContainer::current().read(notificationsStateProvider).notifications);
    }
    int requests(const QByteArray& method, const QString& path) const
    {
        int count = 0;
        for (const HttpPeer::Request& request : peer.requests())
            count += request.method == method && request.path == path;
        return count;
    }
    // Loaded through a refresh, so that the mirror holds the list too.
    void loadAndRefresh(qint64 userId = 5)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !state(userId).notifications.isLoading(); }, 10000));
        runTask(notifier(userId)->refresh());
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer peer;
};
} // namespace

TEST_F(NotificationsNotifierTest, LoadsOnCreationAndRefreshFillsTheMirror)
{
    peer.on("GET", "/notifications/user/5", HttpPeer::json(200, list({entry(1, 5), entry(2, 5, true)})));
    EXPECT_TRUE(state().notifications.isLoading());
    loadAndRefresh();
    EXPECT_EQ(shown(), (QStringList{"1", "2:r"}));
    EXPECT_EQ(mirrored(), (QStringList{"1", "2:r"}));

    // A new notifier of the same user opens on the mirror without asking.
    const int before = requests("GET", "/notifications/user/5");
    ProviderContainer::current().invalidate(notificationsNotifierProvider(5));
    EXPECT_EQ(shown(), (QStringList{"1", "2:r"}));
    QTest::qWait(50);
    EXPECT_EQ(requests("GET", "/notifications/user/5"), before);
}

TEST_F(NotificationsNotifierTest, AnotherUserNeverOpensOnTheMirror)
{
    peer.on("GET", "/notifications/user/5", HttpPeer::json(200, list({entry(1, 5)})));
    peer.on("GET", "/notifications/user/6", HttpPeer::json(200, list({entry(7, 6)})));
    loadAndRefresh(5);
    ASSERT_EQ(mirrored(), (QStringList{"1"}));
    signIn(6); // B signs in where A was
    EXPECT_TRUE(state(6).notifications.isLoading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state(6).notifications.isLoading(); }, 10000));
    EXPECT_EQ(shown(6), (QStringList{"7"}));
}

TEST_F(NotificationsNotifierTest, ChangesShowAtOnceAndAskForTheCountAgain)
{
    peer.on("GET", "/notifications/user/5",
            HttpPeer::json(200, list({entry(1, 5), entry(2, 5), entry(3, 5)})));
    peer.on("GET", "/notifications/user/5/unread-count", HttpPeer::json(200, R"({"count": 3})"));
    peer.on("PATCH", "/notifications/1/read", HttpPeer::json(200, "{}"));
    peer.on("DELETE", "/notifications/2", HttpPeer::json(204, ""));
    peer.on("DELETE", "/notifications/99", HttpPeer::json(404, "{}"));
    peer.on("PATCH", "/notifications/user/5/read-all", HttpPeer::json(200, "{}"));
    loadAndRefresh();
    Subscription badge =
        ProviderContainer::current().listen(unreadCountProvider, [](const auto&, const auto&) {});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return requests("GET", "/notifications/user/5/unread-count") == 1; }, 10000));

    auto pending = notifier()->markAsRead(1);
    EXPECT_EQ(shown(), (QStringList{"1:r", "2", "3"})); // before the server answered
    EXPECT_EQ(mirrored(), (QStringList{"1:r", "2", "3"}));
    runTask(std::move(pending));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return requests("GET", "/notifications/user/5/unread-count") == 2; }, 10000));

    runTask(notifier()->deleteNotification(2));
    EXPECT_EQ(shown(), (QStringList{"1:r", "3"}));
    EXPECT_EQ(mirrored(), (QStringList{"1:r", "3"}));
    runTask(notifier()->markAllAsRead());
    EXPECT_EQ(shown(), (QStringList{"1:r", "3:r"}));
    EXPECT_FALSE(state().lastError);
    EXPECT_EQ(requests("PATCH", "/notifications/user/5/read-all"), 1);
}

TEST_F(NotificationsNotifierTest, ARefusedChangeReloadsAndStaysVisibleWhileTheReloadFails)
{
    peer.on("GET", "/notifications/user/5",
            {HttpPeer::json(200, list({entry(1, 5), entry(2, 5)})),
             HttpPeer::json(200, list({entry(1, 5), entry(2, 5)})),
             HttpPeer::json(200, list({entry(1, 5), entry(2, 5)}))});
    peer.on("PATCH", "/notifications/1/read", HttpPeer::json(500, "{}"));
    loadAndRefresh();

    // The server refused: its list comes back, and the error clears with it.
    runTask(notifier()->markAsRead(1));
    EXPECT_EQ(shown(), (QStringList{"1", "2"}));
    EXPECT_FALSE(state().lastError);

    // Refused, and the reload fails too: the change stays shown, but the failure is kept.
    peer.on("GET", "/notifications/user/5", HttpPeer::json(503, "{}"));
    runTask(notifier()->markAsRead(1));
    EXPECT_EQ(shown(), (QStringList{"1:r", "2"}));
    EXPECT_TRUE(state().lastError);

    // A successful refresh clears it.
    peer.on("GET", "/notifications/user/5", HttpPeer::json(200, list({entry(2, 5)})));
    runTask(notifier()->refresh());
    EXPECT_EQ(shown(), (QStringList{"2"}));
    EXPECT_FALSE(state().lastError);
}

TEST_F(NotificationsNotifierTest, LoadFailuresAndEdgeCases)
{
    peer.on("GET", "/notifications/user/5", HttpPeer::json(500, "{}"));
    peer.on("PATCH", "/notifications/user/5/read-all", HttpPeer::json(200, "{}"));
    peer.on("DELETE", "/notifications/99", HttpPeer::json(200, "{}"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().notifications.hasError(); }, 10000));

    // A refresh that fails leaves the error as it was; one that succeeds replaces it.
    runTask(notifier()->refresh());
    EXPECT_TRUE(state().notifications.hasError());
    peer.on("GET", "/notifications/user/5", HttpPeer::json(200, list({entry(1, 5)})));
    runTask(notifier()->refresh());
    EXPECT_EQ(shown(), (QStringList{"1"}));

    // Deleting an id that is not listed still asks the server and changes nothing.
    runTask(notifier()->deleteNotification(99));
    EXPECT_EQ(shown(), (QStringList{"1"}));
    EXPECT_EQ(requests("DELETE", "/notifications/99"), 1);
}

TEST_F(NotificationsNotifierTest, MarkAllWhileLoadingShowsAnEmptyListAndStillTellsTheServer)
{
    HttpPeer::Reply slow = HttpPeer::json(200, list({entry(1, 5)}));
    slow.delayMs = 400;
    peer.on("GET", "/notifications/user/5", slow);
    peer.on("PATCH", "/notifications/user/5/read-all", HttpPeer::json(200, "{}"));
    ASSERT_TRUE(state().notifications.isLoading());
    runTask(notifier()->markAllAsRead());
    EXPECT_EQ(requests("PATCH", "/notifications/user/5/read-all"), 1);
    EXPECT_TRUE(shown().isEmpty());
    // The older first read that lands afterwards does not undo the change.
    QTest::qWait(700);
    EXPECT_TRUE(state().notifications.hasValue());
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(NotificationsNotifierTest, TheSessionEndDropsEveryUsersStateAndLateAnswers)
{
    peer.on("GET", "/notifications/user/5", HttpPeer::json(200, list({entry(1, 5)})));
    loadAndRefresh();
    ASSERT_EQ(mirrored(), (QStringList{"1"}));

    HttpPeer::Reply slow = HttpPeer::json(200, list({entry(1, 5), entry(2, 5)}));
    slow.delayMs = 300;
    peer.on("GET", "/notifications/user/5", slow);
    const std::shared_ptr<NotificationsNotifier> old = notifier();
    auto late = old->refresh();
    SessionResets::run(); // sign-out
    runTask(std::move(late));
    EXPECT_EQ(old->state().notifications.value().size(), 1); // the late answer was dropped
    EXPECT_TRUE(mirrored().isEmpty());
    EXPECT_NE(notifier().get(), old.get());
}

TEST_F(NotificationsNotifierTest, AWatchedStateRebuiltBySignOutDropsWhatTheOldSessionFetched)
{
    HttpPeer::Reply slow = HttpPeer::json(200, list({entry(1, 5)}));
    slow.delayMs = 300;
    peer.on("GET", "/notifications/user/5", slow);
    Subscription bell = ProviderContainer::current().listen(notificationsNotifierProvider(5),
                                                            [](const auto&, const auto&) {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests("GET", "/notifications/user/5") == 1; }, 10000));

    // Sign-out: the resets rebuild the watched state, which asks again while the
    // session is still stored; then the session is wiped.
    SessionResets::run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests("GET", "/notifications/user/5") == 2; }, 10000));
    platform->secureStorage->values.clear();
    QTest::qWait(800);
    EXPECT_TRUE(state().notifications.isLoading());
    EXPECT_TRUE(mirrored().isEmpty());
}

TEST_F(NotificationsNotifierTest, TheUnreadListIsReadOnceAndDroppedAtTheSessionEnd)
{
    peer.on("GET", "/notifications/user/5/unread",
            {HttpPeer::json(200, list({entry(1, 5)})), HttpPeer::json(200, list({entry(2, 5)}))});
    const auto unread = [] {
        return summary(runTask(ProviderContainer::current().future(unreadNotificationsProvider(5))));
    };
    EXPECT_EQ(unread(), (QStringList{"1"}));
    EXPECT_EQ(unread(), (QStringList{"1"}));
    EXPECT_EQ(requests("GET", "/notifications/user/5/unread"), 1);
    SessionResets::run();
    EXPECT_EQ(unread(), (QStringList{"2"}));
}
