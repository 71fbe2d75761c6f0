#include "core/network/http_request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

HttpRequest& HttpRequest::json(const QJsonValue& value)
{
    // As the server reads it, unless the caller says otherwise.
    if (!headers.contains("Content-Type"))
        headers.set("Content-Type", "application/json");
    if (value.isObject()) {
        body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    } else if (value.isArray()) {
        body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    } else {
        // A scalar: encoded inside an array, then unwrapped.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        body = wrapped.mid(1, wrapped.size() - 2);
    }
    return *this;
}
