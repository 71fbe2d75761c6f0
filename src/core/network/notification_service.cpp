/*
 * Builds the URL paths of the notification routes, sends them through the shared HTTP client and
 * turns the answers into typed results. The three reads go out as GET and parse the body after the
 * reply; the three writes wait for completion and ignore the body. Routes keyed by a user carry
 * that id in the path, while those keyed by a notification carry the acting user in the query. The
 * methods keep no state between calls.
 */
#include "core/network/notification_service.h"

#include "core/models/json_list.h"
#include "core/network/http_client.h"
#include "core/network/url_encoding.h"

#include <cmath>

namespace {
// `rest` is appended as it stands, so it must start with a slash and already be fit for a path:
// user 42 with "/unread" gives /notifications/user/42/unread.
QString userPath(qint64 userId, const QString& rest = {})
{
    return QStringLiteral("/notifications/user/") + UrlEncoding::segment(QString::number(userId)) + rest;
}

QString notificationPath(qint64 notificationId, const QString& rest = {})
{
    return QStringLiteral("/notifications/") + UrlEncoding::segment(QString::number(notificationId)) + rest;
}

// Needed where the user id has to travel as a query parameter; calls that have it in the path use
// the client's shorter get and patch.
HttpRequest request(QByteArray method, QString path, qint64 userId)
{
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.query = {{QStringLiteral("userId"), QString::number(userId)}};
    return request;
}

} // namespace

namespace Network {
NotificationService::NotificationService(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QCoro::Task<QList<ZelkNotification>> NotificationService::getAllNotifications(qint64 userId)
{
    // The local copy lives in the coroutine frame, so the client outlasts the wait even if this
    // service is destroyed before the answer comes. The other methods do the same.
    const std::shared_ptr<HttpClient> client = m_client;
    const HttpResponse response = co_await client->get(userPath(userId));
    co_return readJsonList<ZelkNotification>(response.data(), "ZelkNotification");
}

QCoro::Task<QList<ZelkNotification>> NotificationService::getUnreadNotifications(qint64 userId)
{
    const std::shared_ptr<HttpClient> client = m_client;
    const HttpResponse response = co_await client->get(userPath(userId, QStringLiteral("/unread")));
    co_return readJsonList<ZelkNotification>(response.data(), "ZelkNotification");
}

QCoro::Task<int> NotificationService::getUnreadCount(qint64 userId)
{
    const std::shared_ptr<HttpClient> client = m_client;
    const HttpResponse response = co_await client->get(userPath(userId, QStringLiteral("/unread-count")));
    const QJsonValue body = response.data();
    if (!body.isObject())
        throw JsonFormatError("the unread count answer is not an object");
    const QJsonValue count = body.toObject().value(QStringLiteral("count"));
    // A missing or non-numeric count becomes -1 here and is refused below. The upper bound keeps
    // the cast within int, and the trunc comparison refuses fractions: 3.5 truncates to 3 and
    // throws, 3.0 passes as 3.
    const double value = count.toDouble(-1);
    if (!count.isDouble() || value < 0 || value > 1.0e9 || std::trunc(value) != value)
        throw JsonFormatError("the unread count is not a whole number");
    co_return static_cast<int>(value);
}

QCoro::Task<void> NotificationService::markAsRead(qint64 notificationId, qint64 userId)
{
    const std::shared_ptr<HttpClient> client = m_client;
    co_await client->send(
        request("PATCH", notificationPath(notificationId, QStringLiteral("/read")), userId));
}

QCoro::Task<void> NotificationService::markAllAsRead(qint64 userId)
{
    const std::shared_ptr<HttpClient> client = m_client;
    co_await client->patch(userPath(userId, QStringLiteral("/read-all")));
}

QCoro::Task<void> NotificationService::deleteNotification(qint64 notificationId, qint64 userId)
{
    const std::shared_ptr<HttpClient> client = m_client;
    co_await client->send(request("DELETE", notificationPath(notificationId), userId));
}
} // namespace Network
