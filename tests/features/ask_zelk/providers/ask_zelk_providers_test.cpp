#include "app/router/main_navigation_services.h"
#include "core/config/app_config.h"
#include "core/services/auth_storage_service.h"
#include "features/ask_zelk/providers/ask_zelk_providers.h"
#include "features/ask_zelk/providers/unread_zelk_messages_notifier.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/socket_rooms.h"
#include "support/stand_in_server.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
class AskZelkSessionTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // The server is shared between tests, so its state is reset before user 1 is signed in.
        // The new container comes last, so providers are built with this address and token.
        server.reset();
        AppConfig config;
        config.set("API_URL", server.baseUrl());
        AppConfig::setCurrent(config);
        platform->secureStorage->values.insert("user_id", "1");
        runTask(AuthStorageService().saveAccessToken(server.tokenFor(1)));
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    void TearDown() override
    {
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        // Replacing the container lets go of the channel, but the server notices the closed socket
        // later. Waiting here keeps it out of the next test's count of joins.
        EXPECT_TRUE(QTest::qWaitFor([this] { return rooms.socketCount() == 0; }, 5000));
    }
    int unreadCount() { return ProviderContainer::current().read(unreadZelkMessagesProvider); }

    // Declared before rooms, which is constructed from it.
    const StandInServer& server = StandInServer::shared();
    const SocketRooms rooms{server, QStringLiteral("/ask-zelk")};
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};
} // namespace

TEST_F(AskZelkSessionTest, TheMainNavigationStartsTheUnreadCounterOnTheChannel)
{
    server.call("POST", "/__test/ask-zelk/unread", {{"userId", 1}, {"count", 2}});
    MainNavigationServices services;
    // The tab starts hidden, since showing it would mark the two messages read.
    services.setZelkTabVisible(false);
    runTask(services.loadUnreadCount());
    EXPECT_EQ(unreadCount(), 2);

    services.listenToUnreadCountUpdates();
    // The new count is pushed once the client has joined; sent earlier, it could miss the channel.
    ASSERT_TRUE(rooms.waitForJoins(1));
    server.call("POST", "/__test/ask-zelk/unread", {{"userId", 1}, {"count", 5}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return unreadCount() == 5; }, 5000));

    // Showing the assistant marks everything read on the server.
    services.setZelkTabVisible(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return unreadCount() == 0; }, 5000));
    // Asks the server as well, as the local count could drop to zero without it.
    EXPECT_EQ(server.call("GET", "/ask-zelk/unread-count", {}, server.tokenFor(1)).json()["count"].toInt(),
              0);
}

TEST_F(AskZelkSessionTest, SignOutClosesTheChannelAndWipesEveryMessageCache)
{
    // Holding the pointer keeps the old channel alive after sign-out, so it can be inspected and
    // compared with its successor.
    const std::shared_ptr<AskZelkSocketService> channel =
        ProviderContainer::current().read(askZelkSocketServiceProvider);
    runTask(channel->connect());
    ASSERT_TRUE(rooms.waitForJoins(1));
    // One cache of the signed-in user and one of the guest: sign-out must remove both, not just
    // its own.
    platform->preferences->setValue("ask_zelk_messages_cache_1", QStringList{});
    platform->preferences->setValue("ask_zelk_messages_cache_guest", QStringList{});

    runTask(AuthStorageService().clearSession());
    EXPECT_TRUE(channel->isDisposed());
    EXPECT_TRUE(QTest::qWaitFor([this] { return rooms.socketCount() == 0; }, 5000));
    EXPECT_NE(ProviderContainer::current().read(askZelkSocketServiceProvider), channel);
    EXPECT_FALSE(platform->preferences->contains("ask_zelk_messages_cache_1"));
    EXPECT_FALSE(platform->preferences->contains("ask_zelk_messages_cache_guest"));
}
