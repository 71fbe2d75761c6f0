/*
 * Carries a request from path to answer. The verb functions fill an HttpRequest and pass it to
 * send, which merges headers, resolves the address, lets the interceptors change the request, and
 * runs the transfer. On failure the same interceptors see the error, again in the order they were
 * added, before it is thrown.
 */
#include "core/network/http_client.h"

#include "core/network/http_error.h"
#include "core/network/http_transport.h"
#include "core/network/url_encoding.h"

#include <QNetworkAccessManager>

namespace {
bool isAbsolute(const QString& path)
{
    return path.startsWith(u"http://", Qt::CaseInsensitive) ||
           path.startsWith(u"https://", Qt::CaseInsensitive);
}
} // namespace

HttpClient::HttpClient(HttpClientOptions options)
    : m_options(std::move(options)), m_manager(HttpTransport::sharedManager())
{
}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor)
{
    m_interceptors.push_back(std::move(interceptor));
}

QUrl HttpClient::resolve(const HttpRequest& request) const
{
    // Base and path are joined as text with no slash added or removed, so one of the two has to
    // supply it.
    QUrl url(isAbsolute(request.path) ? request.path : m_options.baseUrl + request.path);
    if (!request.query.isEmpty()) {
        // A query already in the path is kept and the new part follows it: a=1 and b=2 give
        // a=1&b=2. The encoded form is used so that existing escapes survive the join.
        const QString existing = url.query(QUrl::FullyEncoded);
        const QString added = UrlEncoding::query(request.query);
        url.setQuery(existing.isEmpty() ? added : existing + u'&' + added, QUrl::StrictMode);
    }
    return url;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    // Copies, so that a request in flight does not depend on this client.
    const HttpClientOptions options = m_options;
    const auto interceptors = m_interceptors;
    const auto manager = m_manager;

    HttpHeaders headers = options.headers;
    headers.merge(request.headers);
    request.headers = headers;
    // Runs before the first co_await, because it reads this client's members, and before the
    // interceptors, because they may look at request.url.
    request.url = resolve(request);

    // co_await is not allowed inside a catch block, so the failure is kept here and handled after
    // it.
    std::optional<HttpError> failure;
    try {
        for (const auto& interceptor : interceptors)
            co_await interceptor->onRequest(request);

        // Filled only after the interceptors have run, so that the transfer takes the headers they
        // added.
        HttpTransfer transfer;
        transfer.url = request.url;
        transfer.method = request.method;
        transfer.headers = request.headers;
        transfer.body = request.body;
        transfer.multipart = request.multipart;
        transfer.timeouts.connect = options.connectTimeout;
        // The send limit may stay unset when neither the request nor the client gives one; the
        // receive limit falls back to the client's.
        transfer.timeouts.send = request.sendTimeout ? request.sendTimeout : options.sendTimeout;
        transfer.timeouts.receive = request.receiveTimeout.value_or(options.receiveTimeout);
        transfer.timeouts.total = request.totalTimeout;
        transfer.onSendProgress = request.onSendProgress;

        HttpResponse response = co_await HttpTransport::perform(manager, std::move(transfer));
        if (response.isSuccess())
            co_return response;
        failure.emplace(HttpError::Kind::BadResponse, std::move(response));
    } catch (const HttpError& error) {
        // An HttpError thrown by an interceptor's onRequest lands here too. Other exception types
        // leave send directly, without any onError call.
        failure = error;
    }
    // An exception out of onError replaces the original failure and skips the interceptors after
    // it.
    for (const auto& interceptor : interceptors)
        co_await interceptor->onError(request, *failure);
    throw *failure;
}

QCoro::Task<HttpResponse> HttpClient::get(const QString& path, HttpHeaders headers)
{
    HttpRequest request;
    request.path = path;
    request.headers = std::move(headers);
    return send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::withBody(QByteArray method, const QString& path, const QJsonValue& body,
                                               HttpHeaders headers)
{
    HttpRequest request;
    request.method = std::move(method);
    request.path = path;
    request.headers = std::move(headers);
    // A null or undefined body leaves the request without one, whereas an empty object is still
    // passed on as JSON.
    if (!body.isNull() && !body.isUndefined())
        request.json(body);
    return send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::post(const QString& path, const QJsonValue& body, HttpHeaders headers)
{
    return withBody("POST", path, body, std::move(headers));
}

QCoro::Task<HttpResponse> HttpClient::put(const QString& path, const QJsonValue& body, HttpHeaders headers)
{
    return withBody("PUT", path, body, std::move(headers));
}

QCoro::Task<HttpResponse> HttpClient::patch(const QString& path, const QJsonValue& body, HttpHeaders headers)
{
    return withBody("PATCH", path, body, std::move(headers));
}

QCoro::Task<HttpResponse> HttpClient::del(const QString& path, HttpHeaders headers)
{
    HttpRequest request;
    request.method = "DELETE";
    request.path = path;
    request.headers = std::move(headers);
    return send(std::move(request));
}
