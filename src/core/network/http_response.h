#pragma once
// One answer of the server: status, headers and the raw body, with the body's
// text and decoded JSON on request.
#include "core/network/http_headers.h"

#include <QJsonValue>

struct HttpResponse {
    int statusCode = 0;
    HttpHeaders headers;
    QByteArray bytes;

    bool isSuccess() const { return statusCode >= 200 && statusCode < 300; }
    // The body decoded with the charset the answer declares; without one, UTF-8
    // for "application/json" and Latin-1 for anything else.
    QString text() const;
    // The decoded body: the JSON value when the answer is JSON (or untyped) and
    // parses, else the body's text; null for an empty body.
    QJsonValue data() const;
};
