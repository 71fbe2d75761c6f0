#pragma once
// The plain authenticated request functions: one request to an absolute URL,
// with the stored access token added when the caller gave no "Authorization"
// (and only for the server of API_URL), no device headers and no content type.
// Every answer comes back whatever its status, after the session-expiry check;
// transport failures throw HttpError. Each request is limited to 30 s in all.
#include "core/network/http_headers.h"
#include "core/network/http_response.h"

#include <QCoro/QCoroTask>
#include <QUrl>
#include <chrono>
#include <functional>

namespace AuthedHttp {
// The limit of each request in all, 30 s unless a test shortens it.
void setTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds timeout();

QCoro::Task<HttpResponse> get(const QUrl& url, const HttpHeaders& headers = {});
// A GET whose 200 body goes to `onBody` piece by piece as it arrives instead
// of into the response (a long download is never held whole), with the whole
// body's announced length, or -1.
QCoro::Task<HttpResponse> getStreamed(const QUrl& url, std::function<void(QByteArrayView, qint64)> onBody);
QCoro::Task<HttpResponse> post(const QUrl& url, const HttpHeaders& headers = {}, const QByteArray& body = {});
QCoro::Task<HttpResponse> put(const QUrl& url, const HttpHeaders& headers = {}, const QByteArray& body = {});
QCoro::Task<HttpResponse> patch(const QUrl& url, const HttpHeaders& headers = {},
                                const QByteArray& body = {});
// "delete" is a keyword here.
QCoro::Task<HttpResponse> del(const QUrl& url, const HttpHeaders& headers = {}, const QByteArray& body = {});
} // namespace AuthedHttp
