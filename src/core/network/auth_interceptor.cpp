/*
 * Prepares a request before it goes out and looks at its failure afterwards. onError takes the
 * token back out of the request's own header, so session expiry learns which token was refused,
 * not which one is stored by then.
 */
#include "core/network/auth_interceptor.h"

#include "core/network/api_origin.h"
#include "core/network/device_headers.h"
#include "core/network/http_error.h"
#include "core/network/http_request.h"
#include "core/network/session_expiry.h"
#include "core/services/auth_storage_service.h"

QCoro::Task<void> AuthInterceptor::onRequest(HttpRequest& request)
{
    // An Authorization header that the caller set is kept, and storage is then not read.
    if (!request.headers.contains("Authorization") && ApiOrigin::matches(request.url)) {
        const std::optional<QString> token = co_await AuthStorageService().getAccessToken();
        if (token && !token->isEmpty())
            request.headers.set("Authorization", "Bearer " + token->toUtf8());
    }
    request.headers.merge(DeviceHeaders::get());
}

QCoro::Task<void> AuthInterceptor::onError(const HttpRequest& request, const HttpError& error)
{
    if (SessionExpiry::isTokenRejected(error.statusCode(), QVariant::fromValue(error.body())))
        co_await SessionExpiry::handle(bearerToken(request.headers.value("Authorization")));
}

std::optional<QString> AuthInterceptor::bearerToken(const QByteArray& authorization)
{
    if (!authorization.startsWith("Bearer "))
        return std::nullopt;
    // 7 is the length of "Bearer " with its space, so "Bearer abc" gives "abc".
    return QString::fromUtf8(authorization.mid(7));
}
