/*
 * Exercises the rules of the shared wallet list: local balance changes and their undo, adding,
 * updating, removing, and the loading and error flags. applyLocalDeltas hands out write counters
 * that go back into revertLocalDeltas, so a balance is restored only if nothing else wrote that
 * wallet in between. The fixture reads results through the notifier's state and counts
 * publications with a listener, which tells a silent no-op from a change.
 */
#include "features/wallets/providers/wallets_notifier.h"
#include "support/platform_doubles.h"

#include <gtest/gtest.h>

namespace {
Wallet wallet(qint64 id, double balance, const QString& name = {})
{
    Wallet w;
    w.id = id;
    w.name = name.isEmpty() ? QStringLiteral("W%1").arg(id) : name;
    w.devise = QStringLiteral("MGA");
    w.montant = balance;
    w.status = QStringLiteral("active");
    return w;
}

class WalletsNotifierRules : public testing::Test {
  protected:
    QList<qint64> ids() const
    {
        QList<qint64> result;
        for (const Wallet& w : wallets.state().wallets)
            result << w.id;
        return result;
    }
    double balance(qint64 id) const
    {
        for (const Wallet& w : wallets.state().wallets)
            if (w.id == id)
                return w.montant;
        // An id that is not listed gives -1, a balance no wallet in these tests has.
        return -1;
    }
    int publishes = 0;
    // Members are built from top to bottom: the platform is installed before the notifier exists,
    // and the subscription comes last. It is therefore the first to be destroyed, while the
    // notifier and the counter it uses are still alive.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    WalletsNotifier wallets;
    Subscription counting = wallets.listen([this](const auto&, const auto&) { ++publishes; });
};
} // namespace

TEST_F(WalletsNotifierRules, AFailedSendRestoresTheBalanceUnlessAReloadWroteTheWalletSince)
{
    wallets.setWallets({wallet(1, 1000), wallet(2, 500)});
    const QDateTime loaded = *wallets.state().lastUpdated;
    // The clock moves on so that a delta which stamped a new time would show up as a different
    // lastUpdated.
    platform->clock->advance(60000);

    // Exactly restored when nothing was written in between.
    WalletWriteCounters snapshot = wallets.applyLocalDeltas({{1, -50}, {9, -10}});
    EXPECT_EQ(snapshot.keys(), QList<qint64>{1}); // wallet 9 is not listed
    EXPECT_EQ(balance(1), 950);
    EXPECT_EQ(*wallets.state().lastUpdated, loaded); // balance deltas do not move it
    wallets.revertLocalDeltas({{1, -50}}, snapshot);
    EXPECT_EQ(balance(1), 1000);

    // A reload between the change and the failure is what the user keeps.
    snapshot = wallets.applyLocalDeltas({{1, -50}, {2, 50}});
    // Undoing the deltas on top of this reload would give 1000 and 450 instead of 950 and 500.
    wallets.setWallets({wallet(1, 950), wallet(2, 500)});
    wallets.revertLocalDeltas({{1, -50}, {2, 50}}, snapshot);
    EXPECT_EQ(balance(1), 950);
    EXPECT_EQ(balance(2), 500);

    // An update of the wallet counts as a write too; an unknown id moves no counter.
    snapshot = wallets.applyLocalDeltas({{2, -100}});
    // The update writes 400, the same figure the delta had left, so only the counter can tell that
    // the wallet was written; an undo would give 500.
    wallets.updateWallet(wallet(2, 400, QStringLiteral("Renamed")));
    const quint64 before = wallets.writeCounter(77);
    wallets.updateWallet(wallet(77, 1));
    EXPECT_EQ(wallets.writeCounter(77), before);
    wallets.revertLocalDeltas({{2, -100}}, snapshot);
    EXPECT_EQ(balance(2), 400);
}

TEST_F(WalletsNotifierRules, AddUpdateAndRemoveFollowTheirRules)
{
    // With false as second argument the list is shown but not counted as synced, so syncedAt stays
    // empty.
    wallets.setWallets({wallet(1, 1000), wallet(2, 500)}, false);
    EXPECT_FALSE(wallets.state().syncedAt); // from the cache
    EXPECT_TRUE(wallets.state().lastUpdated);

    Wallet rewards = wallet(5, 10);
    rewards.isRewardsWallet = true;
    int before = publishes;
    wallets.addWallet(rewards);
    // A known id is not merged either: the 999 is dropped and wallet 2 keeps its 500.
    wallets.addWallet(wallet(2, 999, QStringLiteral("Other fields")));
    EXPECT_EQ(publishes, before);
    EXPECT_EQ(balance(2), 500);
    wallets.addWallet(wallet(3, 0));
    EXPECT_EQ(ids(), (QList<qint64>{3, 1, 2}));

    before = publishes;
    wallets.updateWallet(wallet(42, 1));
    EXPECT_EQ(publishes, before);
    wallets.updateWallet(wallet(1, 1200));
    EXPECT_EQ(ids(), (QList<qint64>{3, 1, 2}));
    EXPECT_EQ(balance(1), 1200);

    before = publishes;
    wallets.removeWallet(42); // published all the same
    EXPECT_EQ(publishes, before + 1);
    wallets.removeWallet(3);
    EXPECT_EQ(ids(), (QList<qint64>{1, 2}));

    // The same list without the false argument counts as a sync.
    wallets.setWallets(wallets.state().wallets);
    EXPECT_TRUE(wallets.state().syncedAt);
}

TEST_F(WalletsNotifierRules, AnErrorKeepsTheListAndTheNextChangeClearsIt)
{
    wallets.setLoading();
    EXPECT_TRUE(wallets.state().isLoading);
    wallets.setError();
    EXPECT_FALSE(wallets.state().isLoading);
    EXPECT_EQ(wallets.state().error, QStringLiteral("wallet_load_failed"));

    wallets.setWallets({wallet(1, 1000)});
    const std::function<void()> changes[] = {
        [&] { wallets.setLoading(); },
        [&] {
            wallets.applyLocalDeltas({{1, 5}});
        },
        [&] { wallets.removeWallet(9); },
        [&] { wallets.addWallet(wallet(8, 0)); },
        [&] { wallets.updateWallet(wallet(1, 3)); },
    };
    for (const auto& change : changes) {
        // The error is set again for each round because the change before it cleared it. Even
        // removing the unlisted wallet 9 clears it.
        wallets.setError();
        EXPECT_FALSE(ids().isEmpty());
        EXPECT_TRUE(wallets.state().error);
        change();
        EXPECT_FALSE(wallets.state().error);
    }
}
