#pragma once
// The currency a budget is shown in: that of its wallet as the server nests
// it in the budget; when an answer lacks it, that of the budget's wallets
// among those the app holds (the wizard keeps them in one currency); else
// "MGA".
#include "features/budget/models/budget.h"
#include "features/wallets/models/wallet.h"

#include <QList>
#include <QString>

QString budgetCurrency(const Budget& budget, const QList<Wallet>& wallets);
