/*
 * Tries the nested wallet, then the held wallets, and returns the first currency found.
 */
#include "features/budget/utils/budget_currency.h"

QString budgetCurrency(const Budget& budget, const QList<Wallet>& wallets)
{
    if (budget.wallet && !budget.wallet->devise.trimmed().isEmpty())
        return budget.wallet->devise;
    // The main wallet first, then the others it tracks.
    QList<qint64> ids{budget.walletId};
    ids += budget.trackedWalletIds();
    // Ids form the outer loop, so their order decides, not the order of `wallets`.
    for (const qint64 id : ids) {
        for (const Wallet& wallet : wallets) {
            if (wallet.id == id && !wallet.devise.isEmpty())
                return wallet.devise;
        }
    }
    return QStringLiteral("MGA");
}
