#include "app/router/main_navigation_services.h"
#include "core/config/app_config.h"
#include "core/services/auth_storage_service.h"
#include "features/budget/providers/budget_live_sync.h"
#include "features/budget/services/budget_socket_service.h"
#include "features/transactions/services/transaction_category_cache.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/socket_rooms.h"
#include "support/stand_in_server.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(MainNavigationServices, EnsuringTheBudgetConnectionKeepsTheChannelForTheSession)
{
    const StandInServer& server = StandInServer::shared();
    // Watches the "/budget" namespace from the server's side, so the checks below do not rely on
    // what the client says of itself.
    const SocketRooms rooms{server, QStringLiteral("/budget")};
    AppConfig config;
    config.set("API_URL", server.baseUrl());
    AppConfig::setCurrent(config);
    const auto platform = TestPlatform::install();
    platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("1"));
    runTask(AuthStorageService().saveAccessToken(server.tokenFor(1)));
    auto container = std::make_shared<ProviderContainer>();
    ProviderContainer::setCurrent(container);

    EXPECT_TRUE(runTask(MainNavigationServices().ensureBudgetConnection()));
    QTest::qWait(100); // past the auto-disposal check of the reads
    // Asserted before the read below, because a read would create the provider again and hide that
    // it had been disposed of.
    ASSERT_TRUE(container->exists(budgetSocketServiceProvider));
    EXPECT_TRUE(container->read(budgetSocketServiceProvider)->isConnected());
    EXPECT_TRUE(container->exists(budgetLiveSyncProvider));
    EXPECT_EQ(rooms.roomMembers(1), 1);

    // Both holders of the container must let go: the current one is swapped for an empty
    // container, then the local pointer is reset. Only then is the socket closed, which the server
    // notices a little later.
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    container.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return rooms.socketCount() == 0; }, 5000));
}

TEST(MainNavigationServices, TheCategoryListsAreKeptForTheUserOnceSignedIn)
{
    const auto platform = TestPlatform::install();
    signInToStandIn();
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());

    runTask(MainNavigationServices().keepCategoriesAtHand());
    const auto expense = TransactionCategoryCache::load(1, QStringLiteral("expense"));
    const auto income = TransactionCategoryCache::load(1, QStringLiteral("income"));
    ASSERT_TRUE(expense && income);
    EXPECT_FALSE(expense->isEmpty());
    EXPECT_FALSE(income->isEmpty());
    // Different first ids show that the two kinds were not filled from one and the same list.
    EXPECT_NE(expense->first().id, income->first().id);
    ProviderContainer::setCurrent(nullptr);
}
