#pragma once
// A configured HTTP client: base URL, time-outs, default headers and a chain
// of interceptors. Any status outside 200-299 fails with HttpError of kind
// BadResponse, carrying the answer; transport failures fail with their kind.
//
//   HttpClient client({.baseUrl = apiUrl, .headers = {{"Accept", "application/json"}}});
//   const HttpResponse r = co_await client.get(QStringLiteral("/auth/sessions"));
//   co_await client.post(QStringLiteral("/auth/logout"));
//   HttpRequest upload{.method = "POST", .path = "/x", .multipart = form, .onSendProgress = f};
//   co_await client.send(std::move(upload));
#include "core/network/http_interceptor.h"
#include "core/network/http_request.h"
#include "core/network/http_response.h"

#include <memory>
#include <vector>

class QNetworkAccessManager;

struct HttpClientOptions {
    // Joined in front of relative paths; requests give absolute URLs without it.
    QString baseUrl{};
    std::chrono::milliseconds connectTimeout{30000};
    std::chrono::milliseconds receiveTimeout{30000};
    // Set per request only; none by default.
    std::optional<std::chrono::milliseconds> sendTimeout{};
    HttpHeaders headers{};
};

class HttpClient {
  public:
    explicit HttpClient(HttpClientOptions options = {});

    const HttpClientOptions& options() const { return m_options; }
    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);

    QCoro::Task<HttpResponse> send(HttpRequest request);

    QCoro::Task<HttpResponse> get(const QString& path, HttpHeaders headers = {});
    // A null body sends none; objects and arrays go as JSON text.
    QCoro::Task<HttpResponse> post(const QString& path, const QJsonValue& body = QJsonValue::Null,
                                   HttpHeaders headers = {});
    QCoro::Task<HttpResponse> put(const QString& path, const QJsonValue& body = QJsonValue::Null,
                                  HttpHeaders headers = {});
    QCoro::Task<HttpResponse> patch(const QString& path, const QJsonValue& body = QJsonValue::Null,
                                    HttpHeaders headers = {});
    QCoro::Task<HttpResponse> del(const QString& path, HttpHeaders headers = {});

    // The full address of a request: the base URL and path, then the query.
    QUrl resolve(const HttpRequest& request) const;

  private:
    QCoro::Task<HttpResponse> withBody(QByteArray method, const QString& path, const QJsonValue& body,
                                       HttpHeaders headers);

    HttpClientOptions m_options;
    std::vector<std::shared_ptr<HttpInterceptor>> m_interceptors;
    std::shared_ptr<QNetworkAccessManager> m_manager;
};
