/*
 * Derives a transaction's signed effect on the user's money from its type, category and fee flags,
 * with or without the fee.
 */
#include "features/transactions/utils/transaction_flow.h"

#include "features/transactions/models/transaction.h"

namespace {
bool isTransfer(const Transaction& transaction)
{
    return transaction.type && transaction.type->isTransfer;
}
} // namespace

double transactionFlow(const Transaction& transaction)
{
    // Tested first, so a transfer's category has no say.
    if (isTransfer(transaction))
        return transaction.isFeeInternal.value_or(false) ? 0.0 : -transaction.montant;
    if (transaction.categorie) {
        if (transaction.categorie->type == u"income")
            return transaction.montant;
        if (transaction.categorie->type == u"expense")
            return -transaction.montant;
    }
    return transaction.isFeeExternal.value_or(false) ? -transaction.montant : 0.0;
}

double transactionFeeOut(const Transaction& transaction)
{
    const double fee = transaction.fee.value_or(0);
    // Written as a negation so that a NaN fee also gives 0.
    if (!(fee > 0))
        return 0;
    const bool income =
        !isTransfer(transaction) && transaction.categorie && transaction.categorie->type == u"income";
    return income ? 0 : fee;
}

double transactionFlowWithFee(const Transaction& transaction)
{
    // An expense of 100 with a fee of 5 gives -105; an internal transfer with that fee gives -5.
    return transactionFlow(transaction) - transactionFeeOut(transaction);
}
