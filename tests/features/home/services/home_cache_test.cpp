/*
 * Checks how stored home data is put back into the app's providers at a cold start, and how the
 * profile cache is written and read. The fixture fills a test preferences store with cached JSON,
 * runs hydrateHomeFromCache against a fresh provider container, then reads the resulting state.
 * Entries have to be stored before hydration runs, and state set beforehand has to survive it. The
 * last test works on the profile cache alone, including the session generation that decides
 * whether a late write is accepted.
 */
#include "core/providers/provider_container.h"
#include "core/providers/user_profile_provider.h"
#include "core/services/session_generation.h"
#include "features/budget/providers/budget_status_notifier.h"
#include "features/budget/services/budget_api_service.h"
#include "features/home/services/home_cache.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/services/wallet_service.h"
#include "support/budget_samples.h"
#include "support/home_samples.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {
constexpr qint64 kUser = 1;

class HomeCache : public testing::Test {
  protected:
    void SetUp() override
    {
        // These caches are static and outlive a test, so rows left by an earlier test would
        // otherwise be seen here.
        TransactionApiService::clearMemoryCaches();
        ProviderContainer::setCurrent(container);
    }
    void TearDown() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }

    void store(const QString& key, const QByteArray& text)
    {
        platform->preferences->values.insert(key, QString::fromUtf8(text));
    }
    // The four caches of the user: wallets 3 and 4, a row of today and one of
    // yesterday, one budget status, the profile.
    void storeAll()
    {
        store(WalletService::cacheKey(kUser),
              HomeSamples::text(QJsonArray{HomeSamples::wallet(3, 800), HomeSamples::wallet(4, 50)}));
        store(TransactionApiService::recentCacheKey(kUser),
              HomeSamples::text(QJsonArray{HomeSamples::row(7, 13), HomeSamples::row(8, 14)}));
        // The key is spelled out with the id 1, so it has to change together with kUser.
        store(QStringLiteral("budget_status_cache_1"),
              BudgetSamples::text(QJsonArray{BudgetSamples::status()}));
        cacheUserProfile(User::fromJson(HomeSamples::user(kUser, QStringLiteral("Cached"))));
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<ProviderContainer> container = std::make_shared<ProviderContainer>();
};
} // namespace

TEST_F(HomeCache, AColdStartShowsEveryCacheWithoutCountingAsALoad)
{
    storeAll();
    runTask(hydrateHomeFromCache(*container, kUser));

    const WalletsState wallets = container->read(walletsProvider);
    ASSERT_EQ(wallets.wallets.size(), 2);
    EXPECT_EQ(wallets.wallets[0].montant, 800);
    // Without a sync time the wallets are known to come from the cache, and a real load is still
    // due.
    EXPECT_FALSE(wallets.syncedAt);
    const TodayTransactionsState today = container->read(todayTransactionsProvider);
    ASSERT_EQ(today.transactions.size(), 1);
    // Both rows are in the store, but row 7 is dated the 13th and is filtered out; row 8, of the
    // 14th, stays.
    EXPECT_EQ(today.transactions[0].id, 8);
    EXPECT_FALSE(today.lastUpdated);
    EXPECT_EQ(container->read(budgetStatusProvider).budgets.size(), 1);
    EXPECT_FALSE(container->read(budgetStatusProvider).lastUpdated);
    EXPECT_EQ(container->read(userProfileProvider).user->firstName, QStringLiteral("Cached"));
    EXPECT_TRUE(container->notifier(userProfileProvider)->needsRefresh());
}

TEST_F(HomeCache, StateAlreadyLoadedIsLeftAloneAndABadEntryIsSkipped)
{
    storeAll();
    // Overwrites the valid profile that storeAll() has just written under the same key.
    store(QStringLiteral("user_profile_cache_1"), "{not json");
    Wallet shown;
    shown.id = 9;
    container->notifier(walletsProvider)->setWallets({shown});
    // An empty list that was set counts as loaded: the cached status must not replace it, so
    // emptiness alone cannot be the test for hydrating.
    container->notifier(budgetStatusProvider)->setBudgets({});

    runTask(hydrateHomeFromCache(*container, kUser));
    ASSERT_EQ(container->read(walletsProvider).wallets.size(), 1);
    EXPECT_EQ(container->read(walletsProvider).wallets[0].id, 9);
    EXPECT_TRUE(container->read(budgetStatusProvider).budgets.isEmpty());
    // Each cache is handled separately: neither the skipped lists nor the unreadable profile stops
    // today's rows from being restored.
    EXPECT_EQ(container->read(todayTransactionsProvider).transactions.size(), 1);
    EXPECT_FALSE(container->read(userProfileProvider).user);
    EXPECT_FALSE(cachedUserProfile(kUser));
}

TEST_F(HomeCache, TheProfileIsKeptWithoutItsTokenAndOnlyForTheSessionThatLoadedIt)
{
    User user = User::fromJson(HomeSamples::user(kUser, QStringLiteral("Ada")));
    user.accessToken = QStringLiteral("secret-token");
    cacheUserProfile(user);
    const QString stored =
        platform->preferences->values.value(QStringLiteral("user_profile_cache_1")).toString();
    EXPECT_FALSE(stored.contains(QStringLiteral("accessToken")));
    EXPECT_FALSE(stored.contains(QStringLiteral("secret-token")));
    const std::optional<User> read = cachedUserProfile(kUser);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->firstName, QStringLiteral("Ada"));
    EXPECT_FALSE(read->accessToken);

    // A profile that arrives after the session ended is not written.
    const quint64 loadedIn = SessionGeneration::current();
    // loadedIn was read before this bump, so it belongs to the ended session and the write below
    // is refused, leaving "Ada" in place.
    SessionGeneration::bump();
    cacheUserProfile(User::fromJson(HomeSamples::user(kUser, QStringLiteral("Late"))), loadedIn);
    EXPECT_EQ(cachedUserProfile(kUser)->firstName, QStringLiteral("Ada"));
    EXPECT_FALSE(cachedUserProfile(2));
}
