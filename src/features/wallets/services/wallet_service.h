#pragma once
// The wallet REST client, as far as the transactions need it: the user's
// wallets, fetched again after a submission so that balances carry the
// server's truth.
#include "features/wallets/models/wallet.h"

#include <QCoro/QCoroTask>
#include <QList>

class WalletService {
  public:
    WalletService() = default;

    // GET /wallet/user/{userId}, rewards wallets left out; the answer as sent
    // becomes the user's wallet cache. Throws HttpError, or AppException
    // ("Failed to load wallets") when the answer does not read.
    QCoro::Task<QList<Wallet>> getUserWallets(qint64 userId);
};
