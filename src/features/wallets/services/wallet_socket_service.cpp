/*
 * Turns the raw events of the wallet room into typed signals. handleEvent reads the payload,
 * checks the owner where the payload names one, and hands the emission to deliverLater. Loading
 * the program also registers a session reset that disconnects the one shared instance.
 */
#include "features/wallets/services/wallet_socket_service.h"

#include "core/models/json_reader.h"
#include "core/services/session_resets.h"

namespace {
// Initialised for its side effect alone. The reset looks the instance up when it runs, so
// registering it does not create the service.
[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("wallet channel"),
                       [] { WalletSocketService::instance().disconnect(); });
    return true;
}();
} // namespace

WalletSocketService::WalletSocketService() : UserRoomChannel(QStringLiteral("/wallet")) {}

WalletSocketService& WalletSocketService::instance()
{
    // Never destroyed: listeners may outlive any order of static destruction.
    static auto* service = new WalletSocketService;
    return *service;
}

void WalletSocketService::handleEvent(const QString& event, const QJsonArray& args)
{
    const QJsonValue payload = firstArgument(args);
    const bool created = event == u"walletCreated";
    if (created || event == u"walletUpdated") {
        if (!payload.isObject())
            return;
        std::optional<Wallet> wallet;
        try {
            wallet = Wallet::fromJson(payload.toObject());
        } catch (const std::exception&) {
            return;
        }
        if (!isChannelUser(wallet->userId))
            return;
        // The wallet and the flag are captured by value, because the locals are gone when the
        // delayed call runs.
        deliverLater([this, wallet = *wallet, created] {
            if (created)
                emit onWalletCreated(wallet);
            else
                emit onWalletUpdated(wallet);
        });
    } else if (event == u"walletDeleted") {
        if (!payload.isObject())
            return;
        // Deletions carry only an id and arrive in the user's own room.
        if (const std::optional<qint64> id =
                Json::integer(payload.toObject().value(QStringLiteral("walletId"))))
            deliverLater([this, id = *id] { emit onWalletDeleted(id); });
    }
}
