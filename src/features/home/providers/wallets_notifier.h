#pragma once
// The application-wide wallets, in the list's order, with a write counter per
// wallet: it goes up each time the wallet is taken from the server, so that a
// local change can be undone only where nothing newer was written since.
#include "core/providers/provider_container.h"
#include "features/wallets/models/wallet.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <optional>

struct WalletsState {
    QList<Wallet> wallets;
    bool isLoading = false;
    std::optional<QDateTime> lastUpdated;
    std::optional<QDateTime> lastServerSync;
};

using WalletDeltas = QHash<qint64, double>;
using WalletWriteCounters = QHash<qint64, quint64>;

class WalletsNotifier : public StateNotifier<WalletsState> {
  public:
    WalletsNotifier() : StateNotifier(WalletsState{}) {}

    // Adds each amount to the balance of the listed wallet with that id (other
    // ids are ignored) and returns the current write counter of each changed
    // wallet. The counters do not move.
    WalletWriteCounters applyLocalDeltas(const WalletDeltas& deltas);
    // Takes the amounts back from the wallets whose counter still equals the
    // one given: a wallet rewritten by the server since keeps the server's balance.
    void revertLocalDeltas(const WalletDeltas& deltas, const WalletWriteCounters& counters);
    // Replaces the list; every given wallet's counter goes up by one.
    void setWallets(QList<Wallet> wallets, bool fromServer = true);
    // Puts a new wallet first; a rewards wallet or one already listed is ignored.
    void addWallet(const Wallet& wallet);

    quint64 writeCounter(qint64 walletId) const { return m_writes.value(walletId, 0); }

  private:
    void publishBalances(QList<Wallet> wallets);
    QHash<qint64, quint64> m_writes;
};

extern const NotifierProvider<WalletsNotifier> walletsProvider;
