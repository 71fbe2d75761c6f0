/*
 * Runs the home initialization against a test HTTP peer and checks what it leaves in the wallets,
 * today's transactions and budget providers. The fixture signs user 1 in through the stored
 * values, serve() sets the three answers, and runTask drives the provider's task to its end; the
 * tests then read the providers and count the requests. Cached values go in before the run, so
 * that a failed load has something to fall back on. A single container holds the state for the
 * whole test.
 */
#include "core/providers/provider_container.h"
#include "core/services/session_resets.h"
#include "features/budget/providers/budget_status_notifier.h"
#include "features/home/providers/home_initialization_provider.h"
#include "features/home/services/home_cache.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/services/wallet_service.h"
#include "support/budget_samples.h"
#include "support/home_samples.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/signed_in.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
class HomeInitializationRun : public testing::Test {
  protected:
    void SetUp() override
    {
        pointAt(peer.baseUrl());
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
        platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("1"));
        // These caches belong to the class and not to an object, so they would otherwise carry
        // rows over from an earlier test.
        TransactionApiService::clearMemoryCaches();
        ProviderContainer::setCurrent(container);
        peer.on("GET", "/transaction/types", HttpPeer::json(200, "[]"));
    }
    // Puts an empty container in place of this test's one, so that its provider state does not
    // reach the next test.
    void TearDown() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }

    // The status applies to the wallets alone, so that one load can fail while the other two
    // succeed; the delay holds back all three. A later call replaces the answers, which the second
    // run of the first test relies on.
    void serve(int walletStatus, int delayMs = 0)
    {
        HttpPeer::Reply wallets =
            HttpPeer::json(walletStatus, HomeSamples::text(QJsonArray{HomeSamples::wallet(3, 900)}));
        wallets.delayMs = delayMs;
        HttpPeer::Reply rows = HttpPeer::json(
            200, HomeSamples::text(QJsonArray{HomeSamples::row(11, 13), HomeSamples::row(12, 14)}));
        rows.delayMs = delayMs;
        HttpPeer::Reply statuses =
            HttpPeer::json(200, BudgetSamples::text(QJsonArray{BudgetSamples::status()}));
        statuses.delayMs = delayMs;
        peer.on("GET", "/wallet/user/1", wallets);
        peer.on("GET", "/transaction/user/1", rows);
        peer.on("GET", "/budget/status", statuses);
    }
    int requests(const QString& path) const
    {
        int count = 0;
        for (const HttpPeer::Request& r : peer.requests())
            count += r.path == path ? 1 : 0;
        return count;
    }

    HttpPeer peer;
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<ProviderContainer> container = std::make_shared<ProviderContainer>();
};
} // namespace

TEST_F(HomeInitializationRun, EachLoadFillsItsPartAndAFailedOneKeepsTheCachedValues)
{
    // The cache holds 800 and the peer serves 900, so the amount read later tells which of the two
    // it came from.
    platform->preferences->values.insert(
        WalletService::cacheKey(1),
        QString::fromUtf8(HomeSamples::text(QJsonArray{HomeSamples::wallet(3, 800)})));
    runTask(hydrateHomeFromCache(*container, 1));
    serve(500);

    runTask(container->future(homeInitializationProvider));
    // Reading again without an invalidation shares the same run.
    runTask(container->future(homeInitializationProvider));
    EXPECT_EQ(requests(QStringLiteral("/wallet/user/1")), 1);
    EXPECT_EQ(requests(QStringLiteral("/transaction/user/1")), 1);
    EXPECT_EQ(requests(QStringLiteral("/budget/status")), 1);

    const WalletsState wallets = container->read(walletsProvider);
    ASSERT_EQ(wallets.wallets.size(), 1);
    // The 500 leaves the cached 800 in place without an error, and the missing sync time shows
    // that the value is not from the server.
    EXPECT_EQ(wallets.wallets[0].montant, 800);
    EXPECT_FALSE(wallets.error);
    EXPECT_FALSE(wallets.syncedAt);
    const TodayTransactionsState today = container->read(todayTransactionsProvider);
    // The peer serves rows 11 and 12, and only 12 counts as today's.
    ASSERT_EQ(today.transactions.size(), 1);
    EXPECT_EQ(today.transactions[0].id, 12);
    EXPECT_TRUE(today.lastUpdated);
    EXPECT_EQ(container->read(budgetStatusProvider).budgets.size(), 1);
    EXPECT_TRUE(container->read(budgetStatusProvider).lastUpdated);

    // A new run after an invalidation; the wallets now come from the server.
    serve(200);
    HomeInitialization::restart(*container);
    runTask(container->future(homeInitializationProvider));
    EXPECT_EQ(requests(QStringLiteral("/wallet/user/1")), 2);
    EXPECT_EQ(container->read(walletsProvider).wallets[0].montant, 900);
    EXPECT_TRUE(container->read(walletsProvider).syncedAt);
}

TEST_F(HomeInitializationRun, WithoutAUserIdItFailsAndLoadsNothing)
{
    // The access token stays, so it is the missing id alone that stops the run before any request.
    platform->secureStorage->values.remove(QStringLiteral("user_id"));
    serve(200);
    try {
        runTask(container->future(homeInitializationProvider));
        FAIL() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "User ID not found");
    }
    EXPECT_TRUE(peer.requests().isEmpty());
    EXPECT_FALSE(container->read(walletsProvider).hasData());
}

TEST_F(HomeInitializationRun, ARunOfAnEndedSessionFillsNothingOfTheNextOne)
{
    // The 400 ms leave room to end the session while the answers are still on their way.
    serve(200, 400);
    QCoro::Task<void> previous = container->future(homeInitializationProvider);
    // The session may end only after a request has gone out; otherwise the run could begin under
    // user 2 and prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests(QStringLiteral("/budget/status")) == 1; }, 5000));
    // Sign-out while the answers are on their way, then the next user's session.
    SessionResets::run();
    platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("2"));
    // The old run still has to come to its end without throwing, even though its results are
    // dropped.
    runTask(std::move(previous));

    EXPECT_FALSE(container->read(walletsProvider).hasData());
    EXPECT_FALSE(container->read(todayTransactionsProvider).hasData());
    EXPECT_TRUE(container->read(budgetStatusProvider).budgets.isEmpty());
    // Late answers must not reach the stored caches of user 1 either, not just the state in
    // memory.
    EXPECT_FALSE(platform->preferences->contains(WalletService::cacheKey(1)));
    EXPECT_FALSE(platform->preferences->contains(QStringLiteral("budget_status_cache_1")));
}
