/*
 * Gives callers one shared WalletLinks, kept until the program ends.
 */
#include "features/wallets/services/wallet_links.h"

WalletLinks& WalletLinks::current()
{
    static WalletLinks links;
    return links;
}
