#pragma once
// The currency a new goal or budget starts in: the one the user's everyday
// wallets share; "MGA" when they hold several, or when there is none.
#include "features/wallets/models/wallet.h"

#include <QList>
#include <QString>

QString everydayCurrency(const QList<Wallet>& wallets);
