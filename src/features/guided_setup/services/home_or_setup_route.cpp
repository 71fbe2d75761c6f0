/*
 * Picks the start route by going from the cheapest answer to the dearest: the stored user id, then
 * the skip time, then the wallets. The wallets come from the shared state if it was loaded,
 * otherwise from the service, and a fetched list is stored in that state for later readers. The
 * check is reached through a provider, and its exceptions end in the route function, which answers
 * home.
 */
#include "features/guided_setup/services/home_or_setup_route.h"

#include "core/services/auth_storage_service.h"
#include "core/services/auth_storage_service_provider.h"
#include "core/services/session_generation.h"
#include "core/utils/task_timeout.h"
#include "features/guided_setup/services/guided_setup_prefs.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/services/wallet_service.h"

#include <algorithm>
#include <chrono>

namespace {
const QString kHome = QStringLiteral("/");
const QString kSetup = QStringLiteral("/setup");
constexpr std::chrono::milliseconds kFetchLimit{4000};
} // namespace

bool isEverydayWallet(const Wallet& wallet)
{
    return wallet.isEveryday();
}

QCoro::Task<bool> SetupWalletCheck::hasActiveEverydayWallet(qint64 userId)
{
    QList<Wallet> wallets;
    const WalletsState shared = ProviderContainer::current().read(walletsProvider);
    // The test is on `lastUpdated`, not on the list, so a loaded state with no wallets counts as
    // an answer and causes no fetch.
    if (shared.lastUpdated) {
        wallets = shared.wallets;
    } else {
        // Taken before the wait, so that a session change during the fetch shows up in the
        // comparison after it.
        const quint64 session = SessionGeneration::current();
        WalletService service;
        wallets = co_await withTimeout(service.getUserWallets(userId), kFetchLimit);
        // A list of a finished session must not land in the next one.
        if (!SessionGeneration::isCurrent(session))
            throw AppException(QStringLiteral("The session changed"));
        ProviderContainer::current().notifier(walletsProvider)->setWallets(wallets);
    }
    // An empty list gives false, which leads to the setup.
    co_return std::any_of(wallets.cbegin(), wallets.cend(), isEverydayWallet);
}

const Provider<std::shared_ptr<SetupWalletCheck>> setupWalletCheckProvider([](Ref&) {
    return std::make_shared<SetupWalletCheck>();
});

QCoro::Task<QString> homeOrSetupRoute(ProviderContainer& container)
{
    try {
        const auto storage = container.read(authStorageServiceProvider);
        const std::optional<qint64> userId = co_await storage->getUserId();
        if (!userId || GuidedSetupPrefs::skippedRecently(*userId))
            co_return kHome;
        const auto check = container.read(setupWalletCheckProvider);
        co_return (co_await check->hasActiveEverydayWallet(*userId)) ? kHome : kSetup;
    } catch (...) {
        // Catching everything here also covers a missing preferences store and the changed session
        // thrown by the wallet check.
        co_return kHome;
    }
}
