#pragma once
// Where a signed-in user belongs at start: home, or the guided setup when the
// user has no active everyday wallet and did not skip the setup lately.
#include "core/providers/provider_container.h"
#include "features/wallets/models/wallet.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

// Active, and neither a savings nor a rewards wallet.
bool isEverydayWallet(const Wallet& wallet);

// Whether the user owns an everyday wallet: from the wallets state when it was
// loaded in this run, else fetched (4 s at most) and handed to that state.
// Throws when the wallets cannot be known, which keeps the user on home.
class SetupWalletCheck {
  public:
    virtual ~SetupWalletCheck() = default;
    virtual QCoro::Task<bool> hasActiveEverydayWallet(qint64 userId);
};

extern const Provider<std::shared_ptr<SetupWalletCheck>> setupWalletCheckProvider;

// "/" or "/setup"; "/" on any failure.
QCoro::Task<QString> homeOrSetupRoute(ProviderContainer& container);
