#pragma once
// A session as signing in leaves it: the server's address in the
// configuration, the token and the user's id in secure storage.
#include "core/config/app_config.h"
#include "core/services/secure_storage_keys.h"
#include "support/platform_doubles.h"
#include "support/stand_in_server.h"

// The server the app calls.
inline void pointAt(const QString& apiUrl)
{
    AppConfig config;
    config.set(QStringLiteral("API_URL"), apiUrl);
    AppConfig::setCurrent(config);
}

// What signing in stores: the session's token and the user's id.
inline void storeSession(TestPlatform& platform, const QString& token, const QString& userId)
{
    platform.secureStorage->values.insert(SecureStorageKeys::kAccessToken, token);
    platform.secureStorage->values.insert(SecureStorageKeys::kUserId, userId);
}

inline void signInAt(TestPlatform& platform, const QString& apiUrl, const QString& token, const QString& userId)
{
    pointAt(apiUrl);
    storeSession(platform, token, userId);
}

// The stand-in server's data restored and its user `userId` signed in; gives the session's token.
inline QString signInToStandIn(TestPlatform& platform, int userId = 1)
{
    const StandInServer& server = StandInServer::shared();
    server.reset();
    const QString token = server.tokenFor(userId);
    signInAt(platform, server.baseUrl(), token, QString::number(userId));
    return token;
}
