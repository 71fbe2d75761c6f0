#pragma once
// The stage every configured client shares: adds the stored access token (only
// for the server of API_URL) and the device headers to each request, and
// reports a rejected token to session expiry before the caller sees the
// failure. There is no token refresh.
#include "core/network/http_interceptor.h"

#include <QString>
#include <optional>

class AuthInterceptor : public HttpInterceptor {
  public:
    QCoro::Task<void> onRequest(HttpRequest& request) override;
    QCoro::Task<void> onError(const HttpRequest& request, const HttpError& error) override;

    // The token inside "Bearer <token>", or nothing for any other value.
    static std::optional<QString> bearerToken(const QByteArray& authorization);
};
