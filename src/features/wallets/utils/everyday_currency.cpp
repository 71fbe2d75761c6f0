/*
 * Scans the everyday wallets once, remembering the first currency and stopping at the first that
 * differs: EUR then USD gives MGA.
 */
#include "features/wallets/utils/everyday_currency.h"

QString everydayCurrency(const QList<Wallet>& wallets)
{
    const QString fallback = QStringLiteral("MGA");
    QString shared;
    for (const Wallet& wallet : wallets) {
        if (!wallet.isEveryday())
            continue;
        if (shared.isEmpty())
            shared = wallet.devise;
        else if (wallet.devise != shared)
            return fallback;
    }
    return shared.isEmpty() ? fallback : shared;
}
