/*
 * Holds the wallet list and publishes each change as a whole new state: a method copies the
 * current state, edits the copy and passes it to setState. Balance changes made ahead of the
 * server go through applyLocalDeltas, whose returned counters the caller keeps and hands to
 * revertLocalDeltas to undo them. Writes through setWallets and updateWallet move the counters,
 * which is how an undo knows that a balance has been replaced since.
 */
#include "features/wallets/providers/wallets_notifier.h"

#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/services/session_resets.h"

#include <algorithm>

const NotifierProvider<WalletsNotifier> walletsProvider;

namespace {
// Nothing of a finished session stays shown.
[[maybe_unused]] const bool kRegistered = [] {
    // The container is looked up when the reset runs, not here, where static initialization is
    // still going on.
    SessionResets::add(QStringLiteral("wallets"),
                       [] { ProviderContainer::current().invalidate(walletsProvider); });
    return true;
}();

QDateTime now()
{
    const auto& clock = Platform::current().clock;
    return clock ? clock->now() : QDateTime::currentDateTime();
}
} // namespace

WalletsState WalletsNotifier::next() const
{
    WalletsState copy = state();
    copy.error.reset();
    return copy;
}

void WalletsNotifier::setWallets(QList<Wallet> wallets, bool fromServer)
{
    // Done before the list is moved into the copy, and before setState, so whoever reacts to the
    // new state already reads the new counters.
    for (const Wallet& wallet : wallets)
        markWritten(wallet);
    WalletsState copy = next();
    copy.wallets = std::move(wallets);
    copy.isLoading = false;
    copy.lastUpdated = now();
    if (fromServer)
        copy.syncedAt = copy.lastUpdated;
    setState(std::move(copy));
}

WalletWriteCounters WalletsNotifier::applyLocalDeltas(const WalletDeltas& deltas)
{
    QList<Wallet> wallets = state().wallets;
    WalletWriteCounters counters;
    for (Wallet& wallet : wallets) {
        const auto delta = deltas.constFind(wallet.id);
        if (delta == deltas.constEnd())
            continue;
        // The counter is noted, not moved. With a balance of 100 and a delta of -30 the wallet
        // shows 70; a revert with the same counter gives 100 again, while a setWallets in between
        // makes the counters differ and its balance stays.
        counters.insert(wallet.id, writeCounter(wallet.id));
        wallet = wallet.copyWith(std::nullopt, wallet.montant + *delta);
    }
    if (!counters.isEmpty()) {
        WalletsState copy = next();
        copy.wallets = std::move(wallets);
        setState(std::move(copy));
    }
    return counters;
}

void WalletsNotifier::revertLocalDeltas(const WalletDeltas& deltas, const WalletWriteCounters& counters)
{
    QList<Wallet> wallets = state().wallets;
    bool changed = false;
    for (Wallet& wallet : wallets) {
        const auto delta = deltas.constFind(wallet.id);
        const auto counter = counters.constFind(wallet.id);
        // A wallet is skipped when it has no delta, was not changed by the matching apply, or was
        // rewritten since.
        if (delta == deltas.constEnd() || counter == counters.constEnd() ||
            *counter != writeCounter(wallet.id))
            continue;
        wallet = wallet.copyWith(std::nullopt, wallet.montant - *delta);
        changed = true;
    }
    if (changed) {
        WalletsState copy = next();
        copy.wallets = std::move(wallets);
        setState(std::move(copy));
    }
}

void WalletsNotifier::addWallet(const Wallet& wallet)
{
    const QList<Wallet>& current = state().wallets;
    if (wallet.isRewardsWallet ||
        std::any_of(current.begin(), current.end(), [&](const Wallet& w) { return w.id == wallet.id; }))
        return;
    WalletsState copy = next();
    copy.wallets.prepend(wallet);
    copy.lastUpdated = now();
    setState(std::move(copy));
}

void WalletsNotifier::updateWallet(const Wallet& wallet)
{
    const QList<Wallet>& current = state().wallets;
    const auto found =
        std::find_if(current.begin(), current.end(), [&](const Wallet& w) { return w.id == wallet.id; });
    if (found == current.end())
        return;
    // An index rather than the iterator, which belongs to the published list and not to the copy
    // edited below.
    const qsizetype index = found - current.begin();
    markWritten(wallet);
    WalletsState copy = next();
    copy.wallets[index] = wallet;
    copy.lastUpdated = now();
    setState(std::move(copy));
}

void WalletsNotifier::removeWallet(qint64 walletId)
{
    WalletsState copy = next();
    copy.wallets.removeIf([walletId](const Wallet& w) { return w.id == walletId; });
    copy.lastUpdated = now();
    setState(std::move(copy));
}

void WalletsNotifier::setLoading()
{
    WalletsState copy = next();
    copy.isLoading = true;
    setState(std::move(copy));
}

void WalletsNotifier::setError()
{
    // The list is kept, so wallets loaded earlier stay available after a failed load.
    WalletsState copy = state();
    copy.error = WalletsState::kLoadFailed;
    copy.isLoading = false;
    setState(std::move(copy));
}

