#pragma once
// Where a signed-in user belongs at start: home, or the guided setup when the
// user has no active everyday wallet and did not skip the setup lately.
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

// Whether the user owns an active wallet that is neither savings nor rewards:
// from the wallets state, or fetched when that state was never loaded. The
// wallets subsystem connects itself here; until then the answer is unknown
// (throws), which keeps the user on home.
class SetupWalletCheck {
  public:
    virtual ~SetupWalletCheck() = default;
    virtual QCoro::Task<bool> hasActiveEverydayWallet(qint64 userId);
};

extern const Provider<std::shared_ptr<SetupWalletCheck>> setupWalletCheckProvider;

// "/" or "/setup"; "/" on any failure.
QCoro::Task<QString> homeOrSetupRoute(ProviderContainer& container);
