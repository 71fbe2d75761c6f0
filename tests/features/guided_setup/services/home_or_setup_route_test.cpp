/*
 * Checks whether a signed-in user is sent to the home page or to the guided setup. The decision
 * passes through up to three stages: a recent skip leads home at once, wallets already in the
 * shared state are judged without a request, and otherwise the list is fetched from the local HTTP
 * peer. Errors and slow answers lead home and leave the shared state unloaded. The current
 * provider container carries that state, so a fresh one is needed wherever a fetch is expected.
 */
#include "features/guided_setup/services/guided_setup_prefs.h"
#include "features/guided_setup/services/home_or_setup_route.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/signed_in.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {
// Only the id, status and the two flags vary between wallets; the owner is fixed at 5 to match the
// user signed in by SetUp.
QJsonObject walletJson(qint64 id, const QString& status, bool savings, bool rewards)
{
    return QJsonObject{{"id", id},
                       {"type", 1},
                       {"name", QStringLiteral("W%1").arg(id)},
                       {"dateCreation", "2025-01-01T00:00:00Z"},
                       {"userId", 5},
                       {"devise", "MGA"},
                       {"montant", 0},
                       {"status", status},
                       {"isEpargne", savings},
                       {"isRewardsWallet", rewards}};
}

QByteArray listOf(const QList<QJsonObject>& wallets)
{
    QJsonArray array;
    for (const QJsonObject& wallet : wallets)
        array.append(wallet);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

class HomeOrSetupRouteTest : public testing::Test {
  protected:
    void SetUp() override
    {
        signInAt(peer.baseUrl(), QStringLiteral("tok"), QStringLiteral("5"));
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    // The current container is static state, so it is cleared here to keep loaded wallets from
    // reaching the next test.
    void TearDown() override { ProviderContainer::setCurrent(nullptr); }

    // The container is looked up at call time, so a test can replace it between two calls.
    QString route() { return runTask(homeOrSetupRoute(ProviderContainer::current())); }
    WalletsState shared() { return ProviderContainer::current().read(walletsProvider); }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer peer;
};
} // namespace

TEST_F(HomeOrSetupRouteTest, OnlyAnActiveEverydayWalletKeepsTheUserHome)
{
    const struct {
        const char* name;
        QList<QJsonObject> wallets;
        const char* route;
    } cases[] = {
        {"no wallets", {}, "/setup"},
        {"only savings", {walletJson(1, "active", true, false)}, "/setup"},
        {"only inactive", {walletJson(1, "inactive", false, false)}, "/setup"},
        {"only rewards", {walletJson(1, "active", false, true)}, "/setup"},
        {"one everyday", {walletJson(1, "active", true, false), walletJson(2, "active", false, false)}, "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a new container, the second case would find the first case's wallets already
        // loaded and never ask the peer.
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        peer.on("GET", "/wallet/user/5", HttpPeer::json(200, listOf(c.wallets)));
        EXPECT_EQ(route(), c.route);
        // The fetched list reaches the shared state as the server's.
        EXPECT_TRUE(shared().syncedAt.has_value());
    }
}

TEST_F(HomeOrSetupRouteTest, LoadedWalletsAreUsedAsTheyAre)
{
    Wallet savings = Wallet::fromJson(walletJson(1, "active", true, false));
    ProviderContainer::current().notifier(walletsProvider)->setWallets({savings}, false);
    // The peer offers an everyday wallet, which would give "/" if it were fetched; "/setup"
    // therefore shows that the loaded savings wallet decided.
    peer.on("GET", "/wallet/user/5", HttpPeer::json(200, listOf({walletJson(2, "active", false, false)})));
    EXPECT_EQ(route(), "/setup");
    EXPECT_TRUE(peer.requests().isEmpty());
}

TEST_F(HomeOrSetupRouteTest, EveryFailureLeadsHome)
{
    // A recent skip is decided before any wallet is asked for.
    platform->preferences->values.insert(GuidedSetupPrefs::skippedAtKey(5),
                                         QStringLiteral("2026-03-14T09:00:00"));
    EXPECT_EQ(route(), "/");
    EXPECT_TRUE(peer.requests().isEmpty());
    // With the marker gone, the next call gets past the skip check and reaches the failing
    // request.
    platform->preferences->values.clear();

    peer.on("GET", "/wallet/user/5", HttpPeer::json(500, "{}"));
    EXPECT_EQ(route(), "/");

    platform->secureStorage->values.remove(QStringLiteral("user_id"));
    EXPECT_EQ(route(), "/");
    EXPECT_FALSE(shared().lastUpdated.has_value());
}

TEST_F(HomeOrSetupRouteTest, AServerSlowerThanFourSecondsLeadsHomeAndLeavesTheStateUnloaded)
{
    // An empty list answered in time gives "/setup", so "/" can only come from giving up before
    // the 4.6 s delay ends.
    HttpPeer::Reply slow = HttpPeer::json(200, listOf({}));
    slow.delayMs = 4600;
    peer.on("GET", "/wallet/user/5", slow);
    EXPECT_EQ(route(), "/");
    EXPECT_FALSE(shared().lastUpdated.has_value());
}
