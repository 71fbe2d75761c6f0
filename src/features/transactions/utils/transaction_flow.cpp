#include "features/transactions/utils/transaction_flow.h"

#include "features/transactions/models/transaction.h"

double transactionFlow(const Transaction& transaction)
{
    if (transaction.type && transaction.type->isTransfer)
        return transaction.isFeeInternal.value_or(false) ? 0.0 : -transaction.montant;
    if (transaction.categorie) {
        if (transaction.categorie->type == u"income")
            return transaction.montant;
        if (transaction.categorie->type == u"expense")
            return -transaction.montant;
    }
    return transaction.isFeeExternal.value_or(false) ? -transaction.montant : 0.0;
}
