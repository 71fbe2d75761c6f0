#include "features/wallets/services/wallet_service.h"

#include "core/config/app_config.h"
#include "core/network/auth_interceptor.h"
#include "core/network/http_client.h"
#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/services/session_generation.h"
#include "core/services/user_cache_keys.h"
#include "core/utils/app_exception.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
std::shared_ptr<HttpClient> walletClient()
{
    auto client = std::make_shared<HttpClient>(HttpClientOptions{
        .baseUrl = AppConfig::current().apiUrl(),
        .headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}},
    });
    client->addInterceptor(std::make_shared<AuthInterceptor>());
    return client;
}
} // namespace

QCoro::Task<QList<Wallet>> WalletService::getUserWallets(qint64 userId)
{
    const quint64 session = SessionGeneration::current();
    const auto client = walletClient();
    const HttpResponse response = co_await client->get(QStringLiteral("/wallet/user/%1").arg(userId));
    const QJsonValue body = response.data();
    if (!body.isArray())
        throw AppException(QStringLiteral("Failed to load wallets"));
    QList<Wallet> wallets;
    try {
        for (const QJsonValue& row : body.toArray()) {
            if (!row.isObject())
                throw AppException(QStringLiteral("Failed to load wallets"));
            Wallet wallet = Wallet::fromJson(row.toObject());
            if (!wallet.isRewardsWallet)
                wallets.append(std::move(wallet));
        }
    } catch (const AppException&) {
        throw;
    } catch (const std::exception& error) {
        throw AppException(QStringLiteral("Failed to load wallets: ") + QString::fromUtf8(error.what()));
    }
    // Written only once every wallet has read, and only for the same session.
    if (PreferencesStore* prefs = Platform::current().preferences.get();
        prefs && SessionGeneration::isCurrent(session)) {
        prefs->setValue(UserCacheKeys::forUser(UserCacheKeys::kWallets, userId),
                        QString::fromUtf8(QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact)));
    }
    co_return wallets;
}
