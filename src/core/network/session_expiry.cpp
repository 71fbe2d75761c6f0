/*
 * Decides whether an answer means that the stored token was rejected, and runs the registered
 * sign-out handler for it. isTokenRejected judges the status and body alone; handle then compares
 * the token the request carried with the one stored now. The handler, its ticket and the running
 * flag are process-wide and have no lock.
 */
#include "core/network/session_expiry.h"

#include "core/services/auth_storage_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {
SessionExpiry::Handler& registeredHandler()
{
    static SessionExpiry::Handler handler;
    return handler;
}

bool g_handling = false;
quint64 g_ticket = 0;

// Brings the accepted body forms to one JSON object; text that does not parse, arrays and unlisted
// types give nullopt.
std::optional<QJsonObject> asMap(const QVariant& body)
{
    switch (body.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QByteArray text =
            body.typeId() == QMetaType::QString ? body.toString().toUtf8() : body.toByteArray();
        const QJsonDocument doc = QJsonDocument::fromJson(text);
        if (!doc.isObject())
            return std::nullopt;
        return doc.object();
    }
    case QMetaType::QJsonObject:
        return body.toJsonObject();
    case QMetaType::QVariantMap:
        return QJsonObject::fromVariantMap(body.toMap());
    case QMetaType::QJsonDocument: {
        const QJsonDocument doc = body.toJsonDocument();
        return doc.isObject() ? std::optional<QJsonObject>(doc.object()) : std::nullopt;
    }
    case QMetaType::QJsonValue: {
        const QJsonValue value = body.toJsonValue();
        // A JSON string may itself hold JSON text, so it goes through the text branch once more.
        if (value.isString())
            return asMap(value.toString());
        return value.isObject() ? std::optional<QJsonObject>(value.toObject()) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}
} // namespace

bool SessionExpiry::isTokenRejected(std::optional<int> statusCode, const QVariant& body)
{
    // An absent status also compares unequal to 401 and gives false.
    if (statusCode != 401)
        return false;
    const std::optional<QJsonObject> map = asMap(body);
    if (!map)
        return false;
    const QJsonValue message = map->value(QStringLiteral("message"));
    return message.isString() && message.toString() == u"Unauthorized";
}

QCoro::Task<void> SessionExpiry::handle(std::optional<QString> rejectedToken)
{
    const std::optional<QString> stored = co_await AuthStorageService().getAccessToken();
    if (!stored || stored->isEmpty())
        co_return;
    // A request that carried an older token says nothing about this session.
    if (rejectedToken != stored)
        co_return;
    // Checked after the token was read, with no suspension between this test and the assignment
    // below. Of several calls resumed in turn on one thread, the first sets the flag and the rest
    // leave without waiting for the handler.
    if (g_handling)
        co_return;
    g_handling = true;
    // Copied so that a handler replacing itself while it runs stays alive.
    const Handler handler = registeredHandler();
    std::exception_ptr failure;
    if (handler) {
        try {
            co_await handler();
        } catch (...) {
            // Held back so that the flag is cleared first; otherwise one failing handler would
            // block later sign-outs.
            failure = std::current_exception();
        }
    }
    g_handling = false;
    if (failure)
        std::rethrow_exception(failure);
}

// Raising the ticket at each registration makes older ones stale: if A gets 1 and B then gets 2,
// clearing with 1 leaves B's handler in place.
quint64 SessionExpiry::setOnSessionExpired(Handler handler)
{
    registeredHandler() = std::move(handler);
    return ++g_ticket;
}

void SessionExpiry::clearOnSessionExpired(quint64 ticket)
{
    if (ticket != g_ticket)
        return;
    registeredHandler() = {};
    // Retires the ticket just used, so clearing with it a second time does nothing.
    ++g_ticket;
}

bool SessionExpiry::hasOnSessionExpired()
{
    return static_cast<bool>(registeredHandler());
}

bool SessionExpiry::isHandling()
{
    return g_handling;
}
