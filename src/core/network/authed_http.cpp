/*
 * Sends single authenticated requests without an HttpClient or its interceptors. The public
 * request functions choose the method and body and pass them to send, which settles the token,
 * runs the transfer on the shared manager and checks the answer for a rejected token. One
 * process-wide limit, g_timeout, applies to them all.
 */
#include "core/network/authed_http.h"

#include "core/network/api_origin.h"
#include "core/network/auth_interceptor.h"
#include "core/network/http_transport.h"
#include "core/network/session_expiry.h"
#include "core/services/auth_storage_service.h"

namespace {
using namespace std::chrono_literals;

std::chrono::milliseconds g_timeout = 30s;

// Parameters are taken by value because the coroutine can outlive the caller's arguments once it
// suspends; references could dangle after the first co_await.
QCoro::Task<HttpResponse> send(QByteArray method, QUrl url, HttpHeaders headers,
                               std::optional<QByteArray> body,
                               std::function<void(QByteArrayView, qint64)> onSuccessBody = {})
{
    // The token this request carried, kept for the check after the answer, when the stored one may
    // have changed. It stays empty when no token was added or the caller's header is not a Bearer
    // one.
    std::optional<QString> requestToken;
    if (headers.contains("Authorization")) {
        requestToken = AuthInterceptor::bearerToken(headers.value("Authorization"));
    } else if (ApiOrigin::matches(url)) {
        const std::optional<QString> token = co_await AuthStorageService().getAccessToken();
        if (token && !token->isEmpty()) {
            headers.set("Authorization", "Bearer " + token->toUtf8());
            requestToken = token;
        }
    }

    HttpTransfer transfer;
    transfer.url = url;
    transfer.method = method;
    transfer.headers = headers;
    transfer.body = std::move(body);
    // Read at this point, so a later setTimeout does not affect a request already under way.
    transfer.timeouts.total = g_timeout;
    transfer.onSuccessBody = std::move(onSuccessBody);
    HttpResponse response =
        co_await HttpTransport::perform(HttpTransport::sharedManager(), std::move(transfer));

    // Only a 401 can carry the rejection: a long history is never decoded to text.
    if (response.statusCode == 401 && SessionExpiry::isTokenRejected(response.statusCode, response.text()))
        co_await SessionExpiry::handle(requestToken);
    co_return response;
}
} // namespace

void AuthedHttp::setTimeout(std::chrono::milliseconds timeout)
{
    g_timeout = timeout;
}

std::chrono::milliseconds AuthedHttp::timeout()
{
    return g_timeout;
}

QCoro::Task<HttpResponse> AuthedHttp::get(const QUrl& url, const HttpHeaders& headers)
{
    // A plain function that returns the task of send, which holds its own copies, so url and
    // headers need not outlive this call.
    return send("GET", url, headers, std::nullopt);
}

QCoro::Task<HttpResponse> AuthedHttp::getStreamed(const QUrl& url,
                                                  std::function<void(QByteArrayView, qint64)> onBody)
{
    // No headers are passed, so a token can come only from storage, and only when url matches the
    // API origin.
    return send("GET", url, {}, std::nullopt, std::move(onBody));
}

QCoro::Task<HttpResponse> AuthedHttp::post(const QUrl& url, const HttpHeaders& headers,
                                           const QByteArray& body)
{
    // An empty body still arrives in send as a present value, unlike the nullopt that get passes.
    return send("POST", url, headers, body);
}

QCoro::Task<HttpResponse> AuthedHttp::put(const QUrl& url, const HttpHeaders& headers, const QByteArray& body)
{
    return send("PUT", url, headers, body);
}

QCoro::Task<HttpResponse> AuthedHttp::patch(const QUrl& url, const HttpHeaders& headers,
                                            const QByteArray& body)
{
    return send("PATCH", url, headers, body);
}

QCoro::Task<HttpResponse> AuthedHttp::del(const QUrl& url, const HttpHeaders& headers, const QByteArray& body)
{
    return send("DELETE", url, headers, body);
}
