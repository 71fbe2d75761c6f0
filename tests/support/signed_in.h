#pragma once
// A session as signing in leaves it, in the platform in force (a test's
// TestPlatform): the server's address in the configuration, the token and
// the user's id in secure storage.
#include "core/config/app_config.h"
#include "core/platform/platform_registry.h"
#include "core/services/secure_storage_keys.h"
#include "support/platform_doubles.h"
#include "support/stand_in_server.h"

// The server the app calls; the map tiles too (the stand-in serves them), so
// that no map of a test reaches the public tile server.
inline void pointAt(const QString& apiUrl)
{
    AppConfig config;
    config.set(QStringLiteral("API_URL"), apiUrl);
    config.set(QStringLiteral("MAP_TILE_URL"), apiUrl + QStringLiteral("/tiles/{z}/{x}/{y}.png"));
    AppConfig::setCurrent(config);
}

// What signing in stores: the session's token and the user's id.
inline void storeSession(const QString& token, const QString& userId)
{
    auto& storage = dynamic_cast<MemorySecureStorage&>(*Platform::current().secureStorage);
    storage.values.insert(SecureStorageKeys::kAccessToken, token);
    storage.values.insert(SecureStorageKeys::kUserId, userId);
}

inline void signInAt(const QString& apiUrl, const QString& token, const QString& userId)
{
    pointAt(apiUrl);
    storeSession(token, userId);
}

// The stand-in server's data restored and its user `userId` signed in; gives the session's token.
inline QString signInToStandIn(int userId = 1)
{
    const StandInServer& server = StandInServer::shared();
    server.reset();
    const QString token = server.tokenFor(userId);
    signInAt(server.baseUrl(), token, QString::number(userId));
    return token;
}
