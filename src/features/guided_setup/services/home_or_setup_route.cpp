#include "features/guided_setup/services/home_or_setup_route.h"

#include "core/services/auth_storage_service.h"
#include "core/services/auth_storage_service_provider.h"
#include "core/utils/app_exception.h"
#include "features/guided_setup/services/guided_setup_prefs.h"

namespace {
const QString kHome = QStringLiteral("/");
const QString kSetup = QStringLiteral("/setup");
} // namespace

QCoro::Task<bool> SetupWalletCheck::hasActiveEverydayWallet(qint64 userId)
{
    Q_UNUSED(userId);
    throw AppException(QStringLiteral("The wallets are not available"));
    co_return false;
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
        co_return kHome;
    }
}
