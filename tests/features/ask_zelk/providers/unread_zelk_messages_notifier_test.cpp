/*
 * Feeds an unread counter from socket signals, tab visibility and application state, with a local
 * HTTP peer answering its count and mark-as-read requests. A count that arrives while the
 * assistant is in view is turned into a mark-as-read request, otherwise it is shown until the
 * assistant comes into view. The tests compare the count held by the provider with the requests
 * the peer has recorded, and each test sets the peer's replies before the trigger that makes the
 * notifier send. Helpers look everything up through the current container, so they follow a
 * session change.
 */
#include "features/ask_zelk/assistant_test_session.h"
#include "features/ask_zelk/providers/ask_zelk_providers.h"
#include "features/ask_zelk/providers/unread_zelk_messages_notifier.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
class UnreadZelkMessagesTest : public testing::Test {
  protected:
    void SetUp() override { startAssistantSession(*platform, peer.baseUrl()); }
    // The current container is global, so an empty one takes its place before the peer of this
    // test is destroyed.
    void TearDown() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }

    // Looked up on each call, because a session reset replaces the notifier.
    std::shared_ptr<UnreadZelkMessagesNotifier> unread()
    {
        return ProviderContainer::current().notifier(unreadZelkMessagesProvider);
    }
    int count() { return ProviderContainer::current().read(unreadZelkMessagesProvider); }
    // Emits the service's own signal, so no message has to travel over a socket.
    void socketCount(int value)
    {
        emit ProviderContainer::current().read(askZelkSocketServiceProvider)->onUnreadCountUpdated(value);
    }
    // Counts by path alone, so a request the server refused counts too.
    int marks() const
    {
        int n = 0;
        for (const HttpPeer::Request& request : peer.requests())
            n += request.path == u"/ask-zelk/mark-as-read";
        return n;
    }

    HttpPeer peer;
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};

HttpPeer::Reply slow(int status)
{
    HttpPeer::Reply reply = HttpPeer::json(status, "{}");
    // Keeps the request open long enough for a second count to arrive meanwhile.
    reply.delayMs = 300;
    return reply;
}
} // namespace

TEST_F(UnreadZelkMessagesTest, ACountWhileAnotherTabShowsIsShownUntilTheTabIsSelected)
{
    peer.on("POST", "/ask-zelk/mark-as-read", HttpPeer::json(201, "{}"));
    unread()->setApplicationState(Qt::ApplicationActive);
    socketCount(3);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(marks(), 0);

    unread()->setZelkTabVisible(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return count() == 0; }, 5000));
    EXPECT_EQ(marks(), 1);
}

TEST_F(UnreadZelkMessagesTest, ACountWhileTheAssistantIsVisibleIsMarkedReadInstead)
{
    peer.on("POST", "/ask-zelk/mark-as-read", slow(200));
    unread()->setZelkTabVisible(true); // lifecycle not reported yet: counts as active
    // Tracks the peak, since a count that flashed and went back to 0 would pass a check of the
    // final value.
    int highest = 0;
    const Subscription watching =
        unread()->listen([&](const int&, const int& next) { highest = std::max(highest, next); });
    socketCount(3);
    socketCount(4); // while the first request runs: dropped
    EXPECT_TRUE(QTest::qWaitFor([&] { return marks() == 1; }, 5000));
    // Longer than the 300 ms reply, so a request queued behind the first would have been recorded
    // by now.
    QTest::qWait(500);
    EXPECT_EQ(highest, 0);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(marks(), 1);
}

TEST_F(UnreadZelkMessagesTest, InTheBackgroundTheCountShowsAndResumingMarksRead)
{
    peer.on("POST", "/ask-zelk/mark-as-read",
            QList<HttpPeer::Reply>{HttpPeer::json(500, "{}"), HttpPeer::json(200, "{}")});
    unread()->setZelkTabVisible(true);
    unread()->setApplicationState(Qt::ApplicationHidden);
    socketCount(3);
    EXPECT_EQ(count(), 3);

    unread()->setApplicationState(Qt::ApplicationActive); // refused by the server: the count stays
    EXPECT_TRUE(QTest::qWaitFor([&] { return marks() == 1; }, 5000));
    // The peer records a request before its reply is handled, so the refusal gets time to take
    // effect.
    QTest::qWait(100);
    EXPECT_EQ(count(), 3);

    unread()->setApplicationState(Qt::ApplicationHidden);
    unread()->setApplicationState(Qt::ApplicationActive); // a second trigger tries again
    EXPECT_TRUE(QTest::qWaitFor([&] { return count() == 0; }, 5000));
    EXPECT_EQ(marks(), 2);
}

TEST_F(UnreadZelkMessagesTest, AFailedCountReadKeepsTheBadgeAndRecordsTheError)
{
    peer.on("GET", "/ask-zelk/unread-count",
            QList<HttpPeer::Reply>{HttpPeer::json(200, R"({"count":5})"), HttpPeer::json(503, "{}")});
    runTask(unread()->loadUnreadCount());
    EXPECT_EQ(count(), 5);
    EXPECT_FALSE(unread()->hasLoadError());

    runTask(unread()->loadUnreadCount());
    EXPECT_EQ(count(), 5);
    EXPECT_TRUE(unread()->hasLoadError());
}

TEST_F(UnreadZelkMessagesTest, AReconnectionReadsTheCountAgainAndASessionChangeStartsAtZero)
{
    peer.on("GET", "/ask-zelk/unread-count", HttpPeer::json(200, R"({"count":2})"));
    // Holding the old notifier keeps its address from being reused, which makes the later
    // comparison reliable.
    auto first = unread();
    emit ProviderContainer::current().read(askZelkSocketServiceProvider)->onReconnected();
    EXPECT_TRUE(QTest::qWaitFor([&] { return count() == 2; }, 5000));

    AskZelkSession::reset();
    EXPECT_EQ(count(), 0);
    EXPECT_NE(unread(), first);
    // The new notifier must listen to the socket service of the new session.
    socketCount(6);
    EXPECT_EQ(count(), 6);
}

TEST_F(UnreadZelkMessagesTest, ALossOfFocusAloneStillCountsAsSeen)
{
    peer.on("POST", "/ask-zelk/mark-as-read", HttpPeer::json(200, "{}"));
    unread()->setZelkTabVisible(true);
    unread()->setApplicationState(Qt::ApplicationActive);
    unread()->setApplicationState(Qt::ApplicationInactive);
    socketCount(3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return marks() == 1; }, 5000));
    EXPECT_EQ(count(), 0);
}
