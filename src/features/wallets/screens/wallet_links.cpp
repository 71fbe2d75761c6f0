/*
 * Builds the one WalletLinks on the first call to current().
 */
#include "features/wallets/screens/wallet_links.h"

WalletLinks& WalletLinks::current()
{
    static WalletLinks links;
    return links;
}
