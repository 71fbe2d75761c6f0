#include "core/services/session_resets.h"
#include "features/notifications/providers/notification_providers.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/signed_in.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
class UnreadCountTest : public testing::Test {
  protected:
    void SetUp() override
    {
        pointAt(peer.baseUrl());
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    void TearDown() override
    {
        badge.reset();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        UnreadCountNotifier::setPollInterval(UnreadCountNotifier::kDefaultPollInterval);
    }
    // The bell starts watching.
    void watch()
    {
        badge = ProviderContainer::current().listen(unreadCountProvider, [](const auto&, const auto&) {});
    }
    AsyncValue<int> count() { return ProviderContainer::current().read(unreadCountProvider); }
    int countRequests() const
    {
        int n = 0;
        for (const HttpPeer::Request& request : peer.requests())
            n += request.path == QStringLiteral("/notifications/user/5/unread-count");
        return n;
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer peer;
    Subscription badge;
};
} // namespace

TEST_F(UnreadCountTest, WithoutAStoredUserTheCountIsZeroAndNothingIsAsked)
{
    watch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return count().hasValue(); }, 10000));
    EXPECT_EQ(count().value(), 0);
    EXPECT_TRUE(peer.requests().isEmpty());
}

TEST_F(UnreadCountTest, PollsWhileWatchedKeepsTheCountOnAFailedPollAndStopsWhenUnwatched)
{
    UnreadCountNotifier::setPollInterval(150ms);
    platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("5"));
    peer.on("GET", "/notifications/user/5/unread-count",
            {HttpPeer::json(200, R"({"count": 2})"), HttpPeer::json(500, "{}"),
             HttpPeer::json(200, R"({"count": 4})")});
    QStringList seen;
    badge = ProviderContainer::current().listen(
        unreadCountProvider, [&](const auto&, const AsyncValue<int>& next) {
            seen.append(next.hasError() ? QStringLiteral("error") : QString::number(next.valueOr(-1)));
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.contains(QStringLiteral("4")); }, 10000));
    EXPECT_GE(countRequests(), 3);
    // The failed poll in between changed nothing: 2 until 4 came.
    EXPECT_EQ(seen.mid(0, seen.indexOf(QStringLiteral("4"))), QStringList{"2"});

    badge.reset();
    QTest::qWait(100); // auto-disposal runs on the next turn of the loop
    const int stopped = countRequests();
    QTest::qWait(500);
    EXPECT_LE(countRequests(), stopped + 1); // at most one poll was already under way
}

TEST_F(UnreadCountTest, AFailedFirstReadIsAnErrorUntilInvalidated)
{
    UnreadCountNotifier::setPollInterval(100ms);
    platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("5"));
    peer.on("GET", "/notifications/user/5/unread-count",
            {HttpPeer::json(503, "{}"), HttpPeer::json(200, R"({"count": 1})")});
    watch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return count().hasError(); }, 10000));
    QTest::qWait(400);
    EXPECT_EQ(countRequests(), 1); // no polling after a failed first read
    ProviderContainer::current().invalidate(unreadCountProvider);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count().hasValue(); }, 10000));
    EXPECT_EQ(count().value(), 1);
}

TEST_F(UnreadCountTest, TheSessionEndStartsTheCountAgainForWhoeverIsSignedIn)
{
    platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("5"));
    HttpPeer::Reply slow = HttpPeer::json(200, R"({"count": 9})");
    slow.delayMs = 300;
    peer.on("GET", "/notifications/user/5/unread-count", slow);
    watch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return countRequests() == 1; }, 10000));
    platform->secureStorage->values.remove(QStringLiteral("user_id"));
    SessionResets::run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return count().hasValue(); }, 10000));
    QTest::qWait(500); // the late answer for the previous user
    EXPECT_EQ(count().value(), 0);
}
