/*
 * Maintains the shared wallet list and lets a local balance change be undone safely.
 * applyLocalDeltas() changes the balances and returns the write counters it saw; the caller keeps
 * them and hands them back with the same deltas to revertLocalDeltas(). Each setWallets() in
 * between raises the counters of the wallets it brings, which blocks the undo for those.
 */
#include "features/home/providers/wallets_notifier.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/services/session_resets.h"

#include <algorithm>

const NotifierProvider<WalletsNotifier> walletsProvider;

namespace {
// Nothing of a finished session stays shown.
[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("wallets"),
                       [] { ProviderContainer::current().invalidate(walletsProvider); });
    return true;
}();
} // namespace

namespace {
QDateTime now()
{
    const auto& clock = Platform::current().clock;
    return clock ? clock->now() : QDateTime::currentDateTime();
}
} // namespace

void WalletsNotifier::publishBalances(QList<Wallet> wallets)
{
    // Starts from the current state so that the loading flag and the last server sync survive a
    // local change.
    WalletsState next = state();
    next.wallets = std::move(wallets);
    next.lastUpdated = now();
    setState(std::move(next));
}

WalletWriteCounters WalletsNotifier::applyLocalDeltas(const WalletDeltas& deltas)
{
    QList<Wallet> wallets = state().wallets;
    WalletWriteCounters counters;
    for (Wallet& wallet : wallets) {
        const auto delta = deltas.constFind(wallet.id);
        if (delta == deltas.constEnd())
            continue;
        wallet = wallet.copyWith(std::nullopt, wallet.montant + *delta);
        counters.insert(wallet.id, writeCounter(wallet.id));
    }
    // When no listed wallet matches, no new state is set and the caller gets an empty result, with
    // which a later revert does nothing.
    if (!counters.isEmpty())
        publishBalances(std::move(wallets));
    return counters;
}

void WalletsNotifier::revertLocalDeltas(const WalletDeltas& deltas, const WalletWriteCounters& counters)
{
    QList<Wallet> wallets = state().wallets;
    bool changed = false;
    for (Wallet& wallet : wallets) {
        const auto delta = deltas.constFind(wallet.id);
        const auto counter = counters.constFind(wallet.id);
        // Example: a balance of 100 with a delta of -20 became 80 at counter 3. If the counter is
        // still 3, subtracting -20 restores 100; if setWallets() has raised it to 4, the new
        // balance stays.
        if (delta == deltas.constEnd() || counter == counters.constEnd() ||
            *counter != writeCounter(wallet.id))
            continue;
        wallet = wallet.copyWith(std::nullopt, wallet.montant - *delta);
        changed = true;
    }
    if (changed)
        publishBalances(std::move(wallets));
}

void WalletsNotifier::setWallets(QList<Wallet> wallets, bool fromServer)
{
    // Counters rise even when fromServer is false, since the balances are replaced either way.
    // Wallets missing from the new list keep their old count.
    for (const Wallet& wallet : wallets)
        ++m_writes[wallet.id];
    WalletsState next = state();
    next.wallets = std::move(wallets);
    next.isLoading = false;
    next.lastUpdated = now();
    if (fromServer)
        next.lastServerSync = next.lastUpdated;
    setState(std::move(next));
}

void WalletsNotifier::addWallet(const Wallet& wallet)
{
    if (wallet.isRewardsWallet)
        return;
    const QList<Wallet>& current = state().wallets;
    if (std::any_of(current.cbegin(), current.cend(), [&](const Wallet& w) { return w.id == wallet.id; }))
        return;
    QList<Wallet> wallets = current;
    // The write counter is left alone here, so a wallet never passed to setWallets() stays at 0.
    wallets.prepend(wallet);
    publishBalances(std::move(wallets));
}
