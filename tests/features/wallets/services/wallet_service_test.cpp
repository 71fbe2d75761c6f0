#include "core/config/app_config.h"
#include "core/utils/app_exception.h"
#include "features/wallets/services/wallet_service.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/task_failure.h"

#include <gtest/gtest.h>

namespace {
class WalletServiceTest : public testing::Test {
  protected:
    void SetUp() override
    {
        AppConfig config;
        config.set(QStringLiteral("API_URL"), peer.baseUrl());
        AppConfig::setCurrent(config);
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
    }
    QString cache() const
    {
        return platform->preferences->values.value(QStringLiteral("wallets_cache_1")).toString();
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer peer;
};

const QByteArray kWallets =
    R"([{"id":3,"type":1,"name":"Cash","dateCreation":"2025-01-01T00:00:00Z","userId":1,"devise":"MGA",)"
    R"("montant":"1500.5","status":"active"},)"
    R"({"id":4,"type":1,"name":"Points","dateCreation":"2025-01-01T00:00:00Z","userId":1,"devise":"MGA",)"
    R"("montant":0,"status":"active","isRewardsWallet":true}])";
} // namespace

TEST_F(WalletServiceTest, LeavesOutRewardsWalletsAndCachesTheAnswer)
{
    peer.on("GET", "/wallet/user/1", HttpPeer::json(200, kWallets));
    const QList<Wallet> wallets = runTask(WalletService().getUserWallets(1));
    ASSERT_EQ(wallets.size(), 1);
    EXPECT_EQ(wallets.first().montant, 1500.5);
    EXPECT_EQ(peer.lastRequest().header("Authorization"), "Bearer tok");
    EXPECT_TRUE(cache().contains(QStringLiteral("Points")));
}

TEST_F(WalletServiceTest, AnAnswerThatDoesNotReadFailsAndKeepsTheCache)
{
    platform->preferences->values.insert(QStringLiteral("wallets_cache_1"), QStringLiteral("[previous]"));
    peer.on("GET", "/wallet/user/1", HttpPeer::json(200, R"([{"id":3,"name":"no type"}])"));
    EXPECT_TRUE(failureOf<AppException>(WalletService().getUserWallets(1)));
    EXPECT_EQ(cache(), QStringLiteral("[previous]"));
}
