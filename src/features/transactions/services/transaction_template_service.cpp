/*
 * Turns each template operation into one HTTP request that carries the stored user's id as a query
 * parameter. Loading and changing take separate paths: getAllTemplates throws when it fails, while
 * saving, deleting and marking as used go through the change helper, which reduces the outcome to
 * a bool. Both need a stored user before a request is sent. The base URL is the one
 * TransactionSocketService gives.
 */
#include "features/transactions/services/transaction_template_service.h"

#include "core/models/json_list.h"
#include "core/models/json_reader.h"
#include "core/network/authed_http.h"
#include "core/network/http_error.h"
#include "core/network/url_encoding.h"
#include "core/utils/app_exception.h"
#include "features/transactions/services/transaction_socket_service.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
// The base URL is read at every call; ids go into the path encoded.
QUrl urlFor(const QString& path, qint64 userId, const QList<QPair<QString, QString>>& extra = {})
{
    QList<QPair<QString, QString>> query{{QStringLiteral("userId"), QString::number(userId)}};
    query.append(extra);
    return QUrl(TransactionSocketService::baseUrl() + path + u'?' + UrlEncoding::query(query));
}

// Id "a1" with action "mark-as-used" gives /transaction-template/a1/mark-as-used. Only the id is
// encoded; the action is appended as it stands, so it must already be fit for a path.
QString templatePath(const QString& id, const char* action = nullptr)
{
    QString path = QStringLiteral("/transaction-template/") + UrlEncoding::segment(id);
    if (action)
        path += u'/' + QLatin1String(action);
    return path;
}

// The user is not part of the body, because urlFor puts the id in the query.
QByteArray saveBody(const TransactionTemplate& t)
{
    const QJsonObject body{
        {QStringLiteral("name"), t.name},
        {QStringLiteral("typeId"), t.typeId},
        {QStringLiteral("description"), Json::orNull(t.description)},
        {QStringLiteral("montant"), Json::orNull(t.montant)},
        {QStringLiteral("categorieId"), Json::orNull(t.categorieId)},
        {QStringLiteral("walletId"), Json::orNull(t.walletId)},
        {QStringLiteral("walletReceiverId"), Json::orNull(t.walletReceiverId)},
        {QStringLiteral("fee"), Json::orNull(t.fee)},
        {QStringLiteral("feeType"), Json::orNull(t.feeType)},
    };
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QList<TransactionTemplate> readTemplates(const HttpResponse& response)
{
    const QJsonValue data = response.data();
    // Tested before parsing, so that an answer of another shape becomes an error and not an empty
    // list.
    if (!data.isArray())
        throw AppException(QStringLiteral("Failed to load templates: the answer is not a list"));
    try {
        return readJsonList<TransactionTemplate>(data, "TransactionTemplate");
    } catch (const JsonFormatError& error) {
        throw AppException(QStringLiteral("Failed to load templates: ") + QString::fromUtf8(error.what()));
    }
}

// Runs one change request; any failure answers false.
template <typename Send> QCoro::Task<bool> change(AuthStorageService storage, Send send)
{
    try {
        const std::optional<qint64> userId = co_await storage.getUserId();
        if (!userId)
            co_return false;
        // send is held by value in this coroutine's frame, so its captures live until the request
        // is done. Awaiting inside the try turns a transport failure into false too.
        const HttpResponse response = co_await send(*userId);
        co_return response.isSuccess();
    } catch (...) {
        co_return false;
    }
}
} // namespace

TransactionTemplateService::TransactionTemplateService() = default;

TransactionTemplateService::TransactionTemplateService(AuthStorageService storage)
    : m_storage(std::move(storage))
{
}

QCoro::Task<QList<TransactionTemplate>>
TransactionTemplateService::getAllTemplates(std::optional<QString> templateType)
{
    // The copy lives in the coroutine frame: nothing after the first suspension reads this, so the
    // load does not depend on the service staying alive.
    const AuthStorageService storage = m_storage;
    const std::optional<qint64> userId = co_await storage.getUserId();
    if (!userId)
        throw AppException(QStringLiteral("AUTH_REQUIRED"));
    QList<QPair<QString, QString>> filter;
    // An empty type counts as no type, and the parameter is left out.
    if (templateType && !templateType->isEmpty())
        filter.append({QStringLiteral("templateType"), *templateType});
    const HttpResponse response =
        co_await AuthedHttp::get(urlFor(QStringLiteral("/transaction-template"), *userId, filter));
    if (response.statusCode != 200)
        throw HttpError(HttpError::Kind::BadResponse, response);
    co_return readTemplates(response);
}

QCoro::Task<bool> TransactionTemplateService::saveTemplate(TransactionTemplate t)
{
    // Not a coroutine itself: the task returned by change owns the storage copy and the template.
    return change(m_storage, [t = std::move(t)](qint64 userId) {
        return AuthedHttp::post(urlFor(QStringLiteral("/transaction-template"), userId),
                                {{"Content-Type", "application/json"}}, saveBody(t));
    });
}

QCoro::Task<bool> TransactionTemplateService::deleteTemplate(QString id)
{
    return change(m_storage, [id = std::move(id)](qint64 userId) {
        return AuthedHttp::del(urlFor(templatePath(id), userId));
    });
}

QCoro::Task<bool> TransactionTemplateService::markTemplateAsUsed(QString id)
{
    return change(m_storage, [id = std::move(id)](qint64 userId) {
        return AuthedHttp::patch(urlFor(templatePath(id, "mark-as-used"), userId));
    });
}
