#pragma once
// Which rows and wallets the home shows, and in which order. Pure: the caches
// and the present moment are given by the caller.
#include "features/transactions/models/transaction.h"
#include "features/wallets/models/wallet.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace HomeRows {
constexpr int kRecentCount = 8;

// The user whose caches the home reads: the home's user id, else the owner
// of the first wallet, else nobody.
std::optional<qint64> homeUser(std::optional<qint64> userId, const QList<Wallet>& wallets);

// Today's rows (pending ones included) with the older rows of `cached` that
// are dated before today's midnight and not already among today's ids,
// newest first, at most eight.
QList<Transaction> recent(const QList<Transaction>& today, const std::optional<QList<Transaction>>& cached,
                          const QDateTime& now);

// `cached` then today's rows, merged by id: a row of today's replaces the
// earlier one of its id in the earlier one's place (the last of today's rows
// of one id wins). The rows of `cached` are taken as unique by id, as the
// caches keep them. Pointers into both lists, which must outlive the result.
TransactionRefs history(const QList<Transaction>& cached, const QList<Transaction>& today);

// Wallets with a home order first, ascending; the others after them; equal
// places keep the given order.
QList<Wallet> orderHomeWallets(const QList<Wallet>& wallets);
// The wallets shown on home (not hidden), in home order.
QList<Wallet> visibleHomeWallets(const QList<Wallet>& wallets);
} // namespace HomeRows
