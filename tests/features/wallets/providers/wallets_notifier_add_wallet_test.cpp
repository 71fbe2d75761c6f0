/*
 * Checks WalletsNotifier::addWallet: a new wallet goes to the front, while a rewards wallet or an
 * id already listed changes nothing. Adding leaves wallet 1's write counter alone and sets
 * lastUpdated even when no list was loaded before.
 */
#include "features/wallets/providers/wallets_notifier.h"
#include "support/platform_doubles.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {
Wallet wallet(qint64 id, bool rewards = false)
{
    return Wallet::fromJson(QJsonObject{{"id", id},
                                        {"type", 1},
                                        {"name", "W"},
                                        {"dateCreation", "2025-01-01T00:00:00Z"},
                                        {"userId", 1},
                                        {"devise", "MGA"},
                                        {"montant", 0},
                                        {"status", "active"},
                                        {"isRewardsWallet", rewards}});
}
} // namespace

TEST(WalletsNotifierAddWallet, PutsANewWalletFirstAndIgnoresRewardsAndKnownIds)
{
    const auto platform = TestPlatform::install();
    WalletsNotifier notifier;
    notifier.setWallets({wallet(1)});
    // Read after setWallets, so that a write made by the load itself is not mistaken for one made
    // by addWallet.
    const quint64 writes = notifier.writeCounter(1);

    notifier.addWallet(wallet(2));
    notifier.addWallet(wallet(1));
    notifier.addWallet(wallet(3, true));
    QList<qint64> ids;
    for (const Wallet& w : notifier.state().wallets)
        ids.append(w.id);
    // Wallet 2 went in front of 1; the repeated 1 and the rewards wallet 3 were dropped.
    EXPECT_EQ(ids, (QList<qint64>{2, 1}));
    EXPECT_EQ(notifier.writeCounter(1), writes);

    WalletsNotifier fresh;
    fresh.addWallet(wallet(4));
    EXPECT_TRUE(fresh.state().lastUpdated.has_value());
}
