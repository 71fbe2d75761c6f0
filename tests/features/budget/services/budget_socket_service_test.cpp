/*
 * Checks the budget channel against a socket server: who joins which room, which events lead to a
 * refresh, and when a link opens, comes back or closes for good. In most tests an event emitted to
 * a room travels through the channel to the live sync, which gathers a burst into one refresh of
 * the budget status state; the fixture counts changes of that state. The others drive a service
 * directly to time its waits. Sign-in has to precede the connection, and a test must see the join
 * before it emits, since an event sent to an empty room reaches nobody.
 */
#include "core/config/app_config.h"
#include "core/platform/crash_hooks.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_resets.h"
#include "features/budget/providers/budget_live_sync.h"
#include "features/budget/providers/budget_status_notifier.h"
#include "features/budget/services/budget_socket_service.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/socket_rooms.h"
#include "support/stand_in_server.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class BudgetSocketServiceTest : public testing::Test {
  protected:
    void SetUp() override
    {
        server.reset();
        AppConfig config;
        config.set("API_URL", server.baseUrl());
        AppConfig::setCurrent(config);
        ProviderContainer::setCurrent(container);
        signIn(1);
    }
    // The order matters: the subscriptions go first, then the container that holds the channel,
    // and only then can the socket count fall to zero. The server is shared, so a socket left open
    // here would be counted by the next test.
    void TearDown() override
    {
        subscriptions.clear();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        container.reset();
        EXPECT_TRUE(QTest::qWaitFor([this] { return rooms.socketCount() == 0; }, 5000));
    }

    // With storedUserId at 0 the stored id matches the token. Another value makes the two
    // disagree, as in signIn(1, 2), where the server sees user 1 but the app believes it is user
    // 2.
    void signIn(int userId, int storedUserId = 0)
    {
        platform->secureStorage->values.insert(QStringLiteral("user_id"),
                                               QString::number(storedUserId ? storedUserId : userId));
        runTask(AuthStorageService().saveAccessToken(server.tokenFor(userId)));
    }
    // Keeps the live sync, and so the channel, as the active budgets would;
    // counts the refreshes that reach home's budget state.
    void startLiveSync()
    {
        // The callback is empty because the subscription itself is what matters: holding it keeps
        // the provider alive.
        subscriptions.push_back(container->listen(budgetLiveSyncProvider, [](const auto&, const auto&) {}));
        subscriptions.push_back(
            container->listen(budgetStatusProvider,
                              [this](const BudgetStatusState&, const BudgetStatusState&) { ++refreshes; }));
    }
    // No refresh follows within twice the debounce delay of the last one.
    bool refreshesSettleAt(int expected)
    {
        // The wait accepts more than expected, and the equality after the quiet second then fails
        // on a surplus refresh. The counter runs through the whole test, so expected is a total
        // and not an increase.
        if (!QTest::qWaitFor([&] { return refreshes >= expected; }, 10000))
            return false;
        QTest::qWait(1000);
        return refreshes == expected;
    }

    // Declared before rooms, whose initializer uses it; members are initialized in the order of
    // declaration.
    const StandInServer& server = StandInServer::shared();
    const SocketRooms rooms{server, QStringLiteral("/budget")};
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<ProviderContainer> container = std::make_shared<ProviderContainer>();
    std::vector<Subscription> subscriptions;
    int refreshes = 0;
};
} // namespace

TEST_F(BudgetSocketServiceTest, JoinsTheUsersRoomAndABurstOfEventsMakesOneRefresh)
{
    startLiveSync();
    ASSERT_TRUE(rooms.waitForJoins(1));
    EXPECT_EQ(rooms.roomMembers(1), 1);
    // One entry means one connection, made with the stored token.
    EXPECT_EQ(rooms.sockets().value("authorizations").toArray(),
              (QJsonArray{"Bearer " + platform->secureStorage->values.value("access_token")}));

    rooms.emitToRoom(1, "roomJoined", QJsonObject{{"userId", 1}});
    // With the budgetDeleted that follows, five budget events arrive in a row, well within one
    // debounce delay. That last one carries an id but no userId.
    for (const char* event : {"budgetCreated", "budgetUpdated", "budgetDeleted", "budgetStatusUpdated"})
        rooms.emitToRoom(1, event, QJsonObject{{"userId", 1}});
    rooms.emitToRoom(1, "budgetDeleted", QJsonObject{{"id", 3}});
    EXPECT_TRUE(refreshesSettleAt(1));
    EXPECT_TRUE(container->read(budgetStatusProvider).lastUpdated.has_value());

    // A change made through the REST routes comes back on the channel.
    ASSERT_EQ(server.call("POST", "/budget/update-tracking", {}, server.tokenFor(1)).status, 201);
    // One refresh for the burst and one for this change make two.
    EXPECT_TRUE(refreshesSettleAt(2));
}

TEST_F(BudgetSocketServiceTest, IgnoresOtherEventsAndThoseOfAnotherUser)
{
    startLiveSync();
    ASSERT_TRUE(rooms.waitForJoins(1));
    // Five events that must do nothing: the join notice, an event about something else, a budget
    // of user 2, a user id sent as the text "1" instead of a number, and an event for a room this
    // client is not in.
    rooms.emitToRoom(1, "roomJoined", QJsonObject{{"userId", 1}});
    rooms.emitToRoom(1, "walletCreated", QJsonObject{{"userId", 1}});
    rooms.emitToRoom(1, "budgetUpdated", QJsonObject{{"id", 4}, {"userId", 2}});
    rooms.emitToRoom(1, "budgetStatusUpdated", QJsonObject{{"userId", "1"}});
    rooms.emitToRoom(2, "budgetCreated", QJsonObject{{"userId", 2}});
    // Longer than the debounce delay, so a refresh still pending would have shown by now.
    QTest::qWait(1500);
    EXPECT_EQ(refreshes, 0);
    // The link is still up, so the silence comes from filtering and not from a lost connection.
    EXPECT_TRUE(container->read(budgetSocketServiceProvider)->isConnected());
}

TEST_F(BudgetSocketServiceTest, AJoinForAnotherUserThanTheTokensIsRefused)
{
    signIn(1, 2); // the token of user 1 beside the id of user 2
    startLiveSync();
    // The connection itself is accepted, because the token is valid; it is the join that fails.
    // Waiting for the socket first ensures that the zero joins below are not just those of a
    // client yet to connect.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms.socketCount() == 1; }, 10000));
    QTest::qWait(500);
    EXPECT_EQ(rooms.sockets().value("joins").toInt(), 0);
    EXPECT_EQ(rooms.roomMembers(2), 0);
    rooms.emitToRoom(2, "budgetCreated", QJsonObject{{"userId", 2}});
    QTest::qWait(1000);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(BudgetSocketServiceTest, EnsureConnectionWaitsOnlyWhenNotConnected)
{
    // Without a token no connection can come up, so the call waits out its settle time of about
    // two seconds and then gives false. The bound of 1900 leaves room for timer tolerance.
    platform->secureStorage->values.remove(QStringLiteral("access_token"));
    BudgetSocketService service;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(runTask(service.ensureConnection()));
    EXPECT_GE(clock.elapsed(), 1900);
    EXPECT_EQ(rooms.socketCount(), 0);

    signIn(1);
    EXPECT_TRUE(runTask(service.ensureConnection()));
    ASSERT_TRUE(rooms.waitForJoins(1));
    clock.restart();
    EXPECT_TRUE(runTask(service.ensureConnection()));
    // Already connected, the call answers without that settle time; 1500 lies clearly below it.
    EXPECT_LT(clock.elapsed(), 1500);
    service.disconnect();
}

// A wait for the connection holds the channel: closing it ends the wait at
// once, so that nothing keeps a closed channel alive for its settle time.
TEST_F(BudgetSocketServiceTest, ClosingTheChannelEndsAWaitForItsConnection)
{
    platform->secureStorage->values.remove(QStringLiteral("access_token"));
    auto service = std::make_shared<BudgetSocketService>();
    // Watches the channel without keeping it alive, to show at the end that nobody holds it any
    // more.
    const std::weak_ptr<BudgetSocketService> watched = service;
    std::optional<bool> connected;
    // The channel is passed by value so that the suspended coroutine owns it. A capture would not
    // do: the lambda is a temporary, destroyed at the end of this statement while its coroutine is
    // still waiting.
    startDetached(
        [](std::shared_ptr<BudgetSocketService> channel, std::optional<bool>& out) -> QCoro::Task<void> {
            out = co_await channel->ensureConnection();
        }(service, connected));
    // Long enough for the wait to have begun, far too short for it to run out; the missing value
    // confirms that it is still pending.
    QTest::qWait(100);
    ASSERT_FALSE(connected.has_value());
    QElapsedTimer clock;
    clock.start();
    service->disconnect();
    // From here the waiting coroutine holds the last reference, so the channel goes as soon as the
    // wait ends.
    service.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected.has_value(); }, 5000));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(*connected);
    EXPECT_TRUE(watched.expired());

    // Closed before it was ever connected, and the closing still counts.
    BudgetSocketService closedChannel;
    closedChannel.disconnect();
    clock.restart();
    EXPECT_FALSE(runTask(closedChannel.ensureConnection()));
    EXPECT_LT(clock.elapsed(), 500) << "nor does a closed channel wait";
}

TEST_F(BudgetSocketServiceTest, ConnectsOnceAtATimeAndJoinsAgainAfterAReconnect)
{
    BudgetSocketService service;
    int ended = 0;
    // Capturing by reference works here because the lambda is a named local and the test waits for
    // both coroutines to finish before going on.
    const auto count = [&]() -> QCoro::Task<void> {
        co_await service.connect();
        ++ended;
    };
    // The second call starts while the first is still connecting. Both must finish, yet the server
    // may see one socket only.
    startDetached(count());
    startDetached(count());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended == 2; }, 10000));
    ASSERT_TRUE(rooms.waitForJoins(1));
    EXPECT_EQ(rooms.socketCount(), 1);

    server.call("POST", "/__test/sockets/restart");
    // The loss has to be seen first; otherwise the next wait would be met at once by the old link.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.isConnected(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.isConnected(); }, 15000));
    ASSERT_TRUE(rooms.waitForJoins(1)); // on the new link
    EXPECT_EQ(rooms.roomMembers(1), 1);
    EXPECT_EQ(rooms.socketCount(), 1);
    service.disconnect();
    EXPECT_FALSE(service.isConnected());
    runTask(service.connect()); // closed for good
    QTest::qWait(500);
    EXPECT_EQ(rooms.socketCount(), 0);
}

TEST_F(BudgetSocketServiceTest, ASessionEndClosesTheChannelAndTheNextSessionGetsItsOwn)
{
    startLiveSync();
    ASSERT_TRUE(rooms.waitForJoins(1));
    // Holding both objects keeps them readable after the container has let go of them. It also
    // keeps the address of first in use, so the later comparison cannot be misled by a new object
    // in the same place.
    const std::shared_ptr<BudgetSocketService> first = container->read(budgetSocketServiceProvider);
    const std::shared_ptr<BudgetLiveSync> firstSync = container->read(budgetLiveSyncProvider);

    runTask(AuthStorageService().clearSession());
    EXPECT_TRUE(first->isClosed());
    EXPECT_FALSE(first->userId().has_value());
    EXPECT_TRUE(firstSync->isDisposed());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms.socketCount() == 0; }, 5000));
    rooms.emitToRoom(1, "budgetCreated", QJsonObject{{"userId", 1}});
    QTest::qWait(1500); // longer than a reconnection delay: the old token opens nothing
    EXPECT_EQ(rooms.socketCount(), 0);
    // The channel made for the next session never took the ending one's user.
    EXPECT_FALSE(container->read(budgetSocketServiceProvider)->userId().has_value());
    // Ending the session may itself have changed the budget state, so the last check compares with
    // this count and not with zero.
    const int before = refreshes;

    signIn(2);
    // Runs after the new token and id are stored, so that what is rebuilt finds user 2.
    SessionResets::run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms.roomMembers(2) == 1; }, 10000));
    EXPECT_EQ(rooms.socketCount(), 1);
    EXPECT_NE(container->read(budgetSocketServiceProvider), first);
    rooms.emitToRoom(2, "budgetUpdated", QJsonObject{{"userId", 2}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return refreshes > before; }, 10000));
}
