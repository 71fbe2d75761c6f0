#pragma once
// What the wallets page needs of other features: the amounts the goals set
// aside in each wallet, whether a wallet still has transactions, the interest
// sheet and the wallet's transaction list. Those belong to the goals and
// transactions features; the application sets the links at start-up. An unset
// link hides what needs it (no reserved column figures, no deletion, no
// interest entry, no transactions entry).
#include "core/providers/subscription.h"
#include "features/wallets/models/wallet.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <functional>
#include <optional>

class QWidget;

enum class AddInterestResult { recorded, scheduled };

struct WalletLinks {
    // What the goals set aside, by wallet id.
    std::function<QHash<qint64, double>()> reservedByWallet;
    // Calls `changed` whenever those amounts change, while the handle lives.
    std::function<Subscription(std::function<void()> changed)> watchReserved;
    // Loads the goals when they are not yet.
    std::function<QCoro::Task<void>()> loadReserved;
    // Asks the server whether the wallet still has transactions; throws on failure.
    std::function<QCoro::Task<bool>(qint64 walletId)> hasTransactions;
    // Opens the interest sheet over `context`; nothing when dismissed.
    std::function<QCoro::Task<std::optional<AddInterestResult>>(QWidget* context, Wallet wallet)> addInterest;
    // Pushes the month-by-month list of the wallet's transactions as a page.
    std::function<void(qint64 walletId)> openTransactions;

    static WalletLinks& current();
};
