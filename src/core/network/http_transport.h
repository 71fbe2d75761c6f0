#pragma once
// Sends one request over a QNetworkAccessManager and waits for its answer,
// whatever its status, with time-outs by phase: connecting, sending the body,
// receiving the answer (the receive time-out restarts at every chunk), and an
// optional limit on the whole transfer. Transport failures throw HttpError.
#include "core/network/http_headers.h"
#include "core/network/http_response.h"
#include "core/network/multipart_form.h"

#include <QCoro/QCoroTask>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

struct HttpTimeouts {
    std::optional<std::chrono::milliseconds> connect{};
    std::optional<std::chrono::milliseconds> send{};
    std::optional<std::chrono::milliseconds> receive{};
    std::optional<std::chrono::milliseconds> total{};
};

struct HttpTransfer {
    QUrl url{};
    QByteArray method = "GET";
    HttpHeaders headers{};
    std::optional<QByteArray> body{};
    std::optional<MultipartForm> multipart{};
    HttpTimeouts timeouts{};
    std::function<void(qint64, qint64)> onSendProgress{};
    // When set, the body of a 200 answer comes here piece by piece as it
    // arrives, with the whole body's announced length (-1 when the server
    // gives none), and the response's bytes stay empty; other statuses fill them.
    std::function<void(QByteArrayView, qint64)> onSuccessBody{};
};

namespace HttpTransport {
// A manager that is deleted only from the event loop, so that a reply never
// outlives it in the middle of its own signal.
std::shared_ptr<QNetworkAccessManager> newManager();
// The manager the application's requests share, kept until the application
// ends: a manager runs a network thread of its own, which starts with it and
// is joined when it is deleted (milliseconds of the thread that deletes it),
// and the connections it holds serve the next requests. Another thread than
// the application's gets a manager of its own.
std::shared_ptr<QNetworkAccessManager> sharedManager();

QCoro::Task<HttpResponse> perform(std::shared_ptr<QNetworkAccessManager> manager, HttpTransfer transfer);
} // namespace HttpTransport
