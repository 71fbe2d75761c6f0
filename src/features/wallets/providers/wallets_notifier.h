#pragma once
// The application-wide wallets, in the list's order, with a write counter per
// wallet: it goes up each time a copy of the wallet is written from the server
// or the cache, so that a local change can be undone only where nothing newer
// was written since. Rewards wallets are never listed.
#include "core/providers/provider_container.h"
#include "features/wallets/models/wallet.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <optional>

struct WalletsState {
    QList<Wallet> wallets;
    // From setLoading (only while the list is empty) to the next setWallets or setError.
    bool isLoading = false;
    // kLoadFailed after a failed load; any other change clears it.
    std::optional<QString> error;
    // Of the last change to the list itself (balance deltas do not count).
    std::optional<QDateTime> lastUpdated;
    // When the list last came from the server.
    std::optional<QDateTime> syncedAt;

    bool hasData() const { return !wallets.isEmpty(); }

    static inline const QString kLoadFailed = QStringLiteral("wallet_load_failed");
};

using WalletDeltas = QHash<qint64, double>;
using WalletWriteCounters = QHash<qint64, quint64>;

class WalletsNotifier : public StateNotifier<WalletsState> {
  public:
    WalletsNotifier() : StateNotifier(WalletsState{}) {}

    // Replaces the list; every given wallet's counter goes up by one. A list
    // from the cache (`fromServer` false) leaves syncedAt alone.
    void setWallets(QList<Wallet> wallets, bool fromServer = true);
    // Adds each amount to the balance of the listed wallet with that id (other
    // ids are ignored) and returns the current write counter of each changed
    // wallet. The counters do not move.
    WalletWriteCounters applyLocalDeltas(const WalletDeltas& deltas);
    // Takes the amounts back from the wallets whose counter still equals the
    // one given: a wallet rewritten since keeps the balance written.
    void revertLocalDeltas(const WalletDeltas& deltas, const WalletWriteCounters& counters);
    // A new wallet first in the list; a rewards wallet or a listed id changes nothing.
    void addWallet(const Wallet& wallet);
    // Replaces the listed wallet of the same id (its counter goes up); an
    // unknown id changes nothing.
    void updateWallet(const Wallet& wallet);
    // Publishes the list without that id, also when it was not listed.
    void removeWallet(qint64 walletId);
    void setLoading();
    void setError();

    bool hasData() const { return state().hasData(); }
    quint64 writeCounter(qint64 walletId) const { return m_writes.value(walletId, 0); }

  private:
    // A copy of the state without its error (every change but setError clears it).
    WalletsState next() const;
    void markWritten(const Wallet& wallet) { ++m_writes[wallet.id]; }

    QHash<qint64, quint64> m_writes;
};

extern const NotifierProvider<WalletsNotifier> walletsProvider;
