#pragma once
// A new expense, income or transfer as an entry form hands it over, before
// the server has seen it.
#include "features/places/models/place.h"
#include "features/transactions/models/local_attachment.h"
#include "features/transactions/models/transaction.h"
#include "features/wallets/providers/wallets_notifier.h"

#include <QDateTime>
#include <QList>
#include <optional>

struct TransactionDraft {
    qint64 userId = 0;
    TransactionType type;
    double montant = 0;
    std::optional<QString> description; // trimmed
    QDateTime date;                     // local
    Wallet wallet;                      // debited, or credited for an income
    std::optional<TransactionCategory> category;
    std::optional<Wallet> walletReceiver;
    std::optional<double> fee;
    std::optional<bool> isFeeInternal;
    std::optional<bool> isFeeExternal;
    std::optional<Place> place;
    QList<LocalAttachment> attachments; // uploaded once the server has the row

    // Never for a transfer type; else by the type's English name.
    bool isIncome() const;
    // The signed change of each touched wallet's balance: an income credits
    // its wallet; anything else debits it by the amount and the fee, and a
    // transfer then credits the receiving wallet by the amount.
    WalletDeltas balanceDeltas() const;
    // The pending entry under a local (negative) id, created now.
    Transaction toPendingTransaction(qint64 id, const QDateTime& now) const;
};
