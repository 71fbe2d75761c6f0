#pragma once
// One request of a configured client, as interceptors see it.
#include "core/network/http_headers.h"
#include "core/network/multipart_form.h"

#include <QJsonValue>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

struct HttpRequest {
    QByteArray method = "GET";
    // A path under the client's base URL, or an absolute URL. Values placed in
    // it must be percent-encoded (see url_encoding.h).
    QString path{};
    // Query parameters, encoded when the URL is built.
    QList<QPair<QString, QString>> query{};
    HttpHeaders headers{};
    std::optional<QByteArray> body{};
    std::optional<MultipartForm> multipart{};
    // Replace the client's time-outs for this request.
    std::optional<std::chrono::milliseconds> sendTimeout{};
    std::optional<std::chrono::milliseconds> receiveTimeout{};
    // A limit on the whole transfer, beside the phase time-outs; none by default.
    std::optional<std::chrono::milliseconds> totalTimeout{};
    // Called with (bytes sent, total bytes) while the body goes out.
    std::function<void(qint64, qint64)> onSendProgress{};

    // Filled by the client before the interceptors run: the full address.
    QUrl url{};

    // The JSON text of `value` as the body, typed "application/json" unless a
    // content type is set.
    HttpRequest& json(const QJsonValue& value);
};
