/*
 * Computes how a draft changes wallet balances and builds the pending Transaction shown for it.
 */
#include "features/transactions/models/transaction_draft.h"

#include "features/transactions/utils/transaction_type_kind.h"

bool TransactionDraft::isIncome() const
{
    return isIncomeType(type);
}

WalletDeltas TransactionDraft::balanceDeltas() const
{
    WalletDeltas deltas;
    // The fee is not applied to an income.
    if (isIncome()) {
        deltas.insert(wallet.id, montant);
        return deltas;
    }
    deltas.insert(wallet.id, -(montant + fee.value_or(0)));
    // Adding, not inserting, keeps the debit when both wallets are the same: 100 with a fee of 2
    // gives -102, then -2.
    if (type.isTransfer && walletReceiver)
        deltas[walletReceiver->id] += montant;
    return deltas;
}

Transaction TransactionDraft::toPendingTransaction(qint64 id, const QDateTime& now) const
{
    Transaction t;
    t.id = id;
    t.userId = userId;
    t.typeId = type.id;
    t.montant = montant;
    t.description = description;
    t.dateTransaction = date;
    t.dateCreation = now;
    if (category)
        t.categorieId = category->id;
    t.walletId = wallet.id;
    if (walletReceiver)
        t.walletReceiverId = walletReceiver->id;
    t.fee = fee;
    t.isFeeInternal = isFeeInternal;
    t.isFeeExternal = isFeeExternal;
    if (place)
        t.placeId = place->id;
    // The full records go in beside their ids; attachments are not carried over, so hasFiles() is
    // false on the result.
    t.place = place;
    t.type = type;
    t.categorie = category;
    t.wallet = wallet;
    t.walletReceiver = walletReceiver;
    return t;
}
