/*
 * Turns each assistant operation into one HTTP request and its answer into models or an exception.
 * A call builds its address with urlFor(), takes fresh headers from headers(), awaits AuthedHttp,
 * then passes the response through expectStatus() before reading the body through bodyOf(). The
 * unread count is the exception: it turns failures into an empty result instead of throwing. The
 * object keeps only the base address and the token storage, so calls share no changing state here
 * and need no particular order.
 */
#include "features/ask_zelk/services/ask_zelk_service.h"

#include "core/config/app_config.h"
#include "core/models/json_list.h"
#include "core/models/json_reader.h"
#include "core/network/authed_http.h"
#include "core/network/url_encoding.h"
#include "core/utils/app_exception.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
QString idSegment(qint64 id)
{
    return UrlEncoding::segment(QString::number(id));
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Throws `failure` with the status appended, for example "Failed to load messages: 404". With
// anySuccess the response's own isSuccess() decides; without it only 200 passes, because those
// callers go on to read a body.
void expectStatus(const HttpResponse& response, const char* failure, bool anySuccess)
{
    const bool ok = anySuccess ? response.isSuccess() : response.statusCode == 200;
    if (!ok)
        throw AppException(QLatin1String(failure) + QString::number(response.statusCode));
}

// Parses the bytes and throws JsonFormatError on malformed JSON. The result may be an array or an
// object, so each caller checks the shape it needs before converting.
QJsonValue bodyOf(const HttpResponse& response)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(response.bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonFormatError("The answer is not JSON: " + error.errorString().toStdString());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}
} // namespace

AskZelkService::AskZelkService(AuthStorageService storage)
    : m_baseUrl(AppConfig::current().apiUrl()), m_storage(std::move(storage))
{
}

// The query must arrive already encoded, as UrlEncoding::query() gives it; the "?" is added only
// when there is one.
QUrl AskZelkService::urlFor(const QString& path, const QString& query) const
{
    QString url = m_baseUrl + path;
    if (!query.isEmpty())
        url += u'?' + query;
    return QUrl(url);
}

// The token is read again for each request, so a token replaced in the storage is used from the
// next call on. Without a token the request still goes out, just with no Authorization header.
QCoro::Task<HttpHeaders> AskZelkService::headers() const
{
    HttpHeaders headers{{"Content-Type", "application/json; charset=UTF-8"}};
    if (const std::optional<QString> token = co_await m_storage.getAccessToken())
        headers.set("Authorization", "Bearer " + token->toUtf8());
    co_return headers;
}

QCoro::Task<ZelkConversation> AskZelkService::getOrCreateConversation() const
{
    const HttpResponse response =
        co_await AuthedHttp::get(urlFor(QStringLiteral("/ask-zelk/conversation")), co_await headers());
    expectStatus(response, "Failed to load conversation: ", false);
    const QJsonValue body = bodyOf(response);
    if (!body.isObject())
        throw JsonFormatError("The conversation is not a JSON object");
    co_return ZelkConversation::fromJson(body.toObject());
}

QCoro::Task<QList<ZelkMessage>> AskZelkService::getConversationMessages(qint64 conversationId,
                                                                        std::optional<qint64> beforeId) const
{
    // A first page asks for limit=30 alone; with beforeId 512 the query carries both limit=30 and
    // beforeId=512, which is how older pages are reached.
    QList<QPair<QString, QString>> query{{QStringLiteral("limit"), QStringLiteral("30")}};
    if (beforeId)
        query.append({QStringLiteral("beforeId"), QString::number(*beforeId)});
    const HttpResponse response =
        co_await AuthedHttp::get(urlFor(QStringLiteral("/ask-zelk/conversation/") +
                                            idSegment(conversationId) + QStringLiteral("/messages"),
                                        UrlEncoding::query(query)),
                                 co_await headers());
    expectStatus(response, "Failed to load messages: ", false);
    const QJsonValue body = bodyOf(response);
    if (!body.isArray())
        throw JsonFormatError("The messages are not a JSON array");
    co_return readJsonList<ZelkMessage>(body, "ZelkMessage");
}

QCoro::Task<void> AskZelkService::markAsRead() const
{
    const HttpResponse response =
        co_await AuthedHttp::post(urlFor(QStringLiteral("/ask-zelk/mark-as-read")), co_await headers());
    expectStatus(response, "Failed to mark as read: ", true);
}

QCoro::Task<int> AskZelkService::getUnreadCount() const
{
    // Zero here can mean "nothing unread" or "could not be read"; callers that must tell them
    // apart use readUnreadCount().
    co_return (co_await readUnreadCount()).value_or(0);
}

QCoro::Task<std::optional<int>> AskZelkService::readUnreadCount() const
{
    // The try block covers reading the token, the transport and the parsing, so an exception from
    // any of them ends as nullopt.
    try {
        const HttpResponse response =
            co_await AuthedHttp::get(urlFor(QStringLiteral("/ask-zelk/unread-count")), co_await headers());
        if (response.statusCode != 200)
            co_return std::nullopt;
        const QJsonValue body = bodyOf(response);
        // The 64-bit count is clamped before the cast to int: -3 becomes 0 and 5000000000 becomes
        // 2147483647 rather than wrapping.
        if (const std::optional<qint64> count = Json::integer(body.toObject().value(QStringLiteral("count"))))
            co_return static_cast<int>(std::clamp<qint64>(*count, 0, std::numeric_limits<int>::max()));
    } catch (const std::exception&) {
    }
    co_return std::nullopt;
}

QCoro::Task<void> AskZelkService::deleteMessage(qint64 messageId, bool forEveryone) const
{
    // The scope of the deletion travels in the body of the DELETE request, not in its address:
    // forEveryone gives "for_all", otherwise "for_me".
    const QJsonObject body{{"deleteType", forEveryone ? "for_all" : "for_me"}};
    const HttpResponse response =
        co_await AuthedHttp::del(urlFor(QStringLiteral("/ask-zelk/message/") + idSegment(messageId)),
                                 co_await headers(), compact(body));
    expectStatus(response, "Failed to delete message: ", true);
}

QCoro::Task<void> AskZelkService::sendFeedback(qint64 messageId, bool positive) const
{
    const QJsonObject body{{"feedbackType", positive ? "positive" : "negative"}};
    const HttpResponse response = co_await AuthedHttp::post(
        urlFor(QStringLiteral("/ask-zelk/message/") + idSegment(messageId) + QStringLiteral("/feedback")),
        co_await headers(), compact(body));
    expectStatus(response, "Failed to send feedback: ", true);
}
