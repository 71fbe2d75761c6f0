/*
 * Turns operations on repeat rules into authenticated HTTP requests under /recurring-transaction
 * and reads the answers into models. Each method builds its URL from the base address taken at
 * construction, waits for the AuthedHttp call, then passes the response to shared helpers that
 * raise AppException for a refused status or an unreadable body. The object holds nothing but that
 * address, so its calls need no particular order, and nothing of it is used once a request is
 * under way.
 */
#include "features/transactions/services/recurring_transaction_service.h"

#include "core/config/app_config.h"
#include "core/models/json_list.h"
#include "core/models/json_reader.h"
#include "core/network/authed_http.h"
#include "core/network/url_encoding.h"
#include "core/utils/app_exception.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
const HttpHeaders kJson{{"Content-Type", "application/json"}};

// The server's reason: its "message" text, or the first of its "message"
// list, else the whole body.
QString failureText(const HttpResponse& response)
{
    // An empty text or an empty list falls through to the whole body. {"message":["too long","bad
    // id"]} gives "too long"; the entry goes through Json::toText because a list entry need not be
    // a string.
    const QJsonValue data = response.data();
    if (data.isObject()) {
        const QJsonValue message = data.toObject().value(QLatin1String("message"));
        if (message.isString() && !message.toString().isEmpty())
            return message.toString();
        if (message.isArray() && !message.toArray().isEmpty())
            return Json::toText(message.toArray().first());
    }
    return response.text();
}

// Has to run before the body is read as data, so that a refusal reaches the caller in the server's
// words and not as a format error.
void requireSuccess(const HttpResponse& response)
{
    if (!response.isSuccess())
        throw AppException(failureText(response));
}

// A malformed answer fails the call as a whole.
template <typename Read> auto readAnswer(const HttpResponse& response, Read read)
{
    // JsonFormatError alone is converted; other exceptions from `read` pass through unchanged.
    try {
        return read(response.data());
    } catch (const JsonFormatError& error) {
        throw AppException(QString::fromUtf8(error.what()));
    }
}

// Any success counts; a body, when there is one, is the rule as stored.
std::optional<RecurringTransaction> readRule(const HttpResponse& response)
{
    requireSuccess(response);
    // Trimmed first, so a lone newline counts as no body; reading it as JSON would fail a change
    // the server has accepted.
    if (response.bytes.trimmed().isEmpty())
        return std::nullopt;
    return readAnswer(response, [](const QJsonValue& data) {
        // Thrown inside the callback so that readAnswer() turns it into an AppException; a body of
        // `[]` ends up here.
        if (!data.isObject())
            throw JsonFormatError("RecurringTransaction: the answer is not an object");
        return RecurringTransaction::fromJson(data.toObject());
    });
}

QByteArray jsonBytes(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Id 7 with "pause" gives "/recurring-transaction/7/pause"; without an action the path stops at
// the id.
QString rulePath(qint64 id, const char* action = nullptr)
{
    QString path = QStringLiteral("/recurring-transaction/") + UrlEncoding::segment(QString::number(id));
    if (action)
        path += u'/' + QLatin1String(action);
    return path;
}
} // namespace

RecurringTransactionService::RecurringTransactionService() : m_baseUrl(AppConfig::current().apiUrl()) {}

QUrl RecurringTransactionService::urlFor(const QString& path) const
{
    return QUrl(m_baseUrl + path);
}

QCoro::Task<QList<RecurringTransaction>> RecurringTransactionService::getAll()
{
    const HttpResponse response =
        co_await AuthedHttp::get(urlFor(QStringLiteral("/recurring-transaction")), kJson);
    // Stricter than requireSuccess(): the list must come with a 200, so an empty 204 is an error
    // here and not an empty list.
    if (response.statusCode != 200)
        throw AppException(failureText(response));
    co_return readAnswer(response, [](const QJsonValue& data) {
        return readJsonList<RecurringTransaction>(data, "RecurringTransaction");
    });
}

QCoro::Task<std::optional<RecurringTransaction>>
RecurringTransactionService::create(std::optional<QString> description, RecurrenceConfig rule,
                                    QDateTime start, qint64 typeId, qint64 walletId, double montant,
                                    RecurringCreateOptions options)
{
    QJsonObject body{
        {QStringLiteral("typeId"), typeId},
        {QStringLiteral("montant"), montant},
        {QStringLiteral("walletId"), walletId},
    };
    if (description && !description->isEmpty())
        body.insert(QStringLiteral("description"), *description);
    // Unset options are left out of the body altogether; they are not sent as null.
    if (options.categorieId)
        body.insert(QStringLiteral("categorieId"), *options.categorieId);
    if (options.walletReceiverId)
        body.insert(QStringLiteral("walletReceiverId"), *options.walletReceiverId);
    if (options.fee)
        body.insert(QStringLiteral("fee"), *options.fee);
    if (options.transferType)
        body.insert(QStringLiteral("transferType"), *options.transferType);
    // The schedule's keys join the same flat object. They are inserted last, so a schedule key
    // with the name of an earlier one would replace its value.
    const QJsonObject schedule = rule.toApiJson(start);
    for (auto it = schedule.begin(); it != schedule.end(); ++it)
        body.insert(it.key(), it.value());

    const HttpResponse response =
        co_await AuthedHttp::post(urlFor(QStringLiteral("/recurring-transaction")), kJson, jsonBytes(body));
    co_return readRule(response);
}

QCoro::Task<std::optional<RecurringTransaction>> RecurringTransactionService::update(qint64 id,
                                                                                     QJsonObject fields)
{
    const HttpResponse response = co_await AuthedHttp::patch(urlFor(rulePath(id)), kJson, jsonBytes(fields));
    co_return readRule(response);
}

QCoro::Task<void> RecurringTransactionService::del(qint64 id)
{
    // The answer's body is ignored on success; its text matters only for the error.
    const HttpResponse response = co_await AuthedHttp::del(urlFor(rulePath(id)), kJson);
    requireSuccess(response);
}

QCoro::Task<std::optional<RecurringTransaction>> RecurringTransactionService::pause(qint64 id)
{
    const HttpResponse response = co_await AuthedHttp::post(urlFor(rulePath(id, "pause")), kJson);
    co_return readRule(response);
}

QCoro::Task<std::optional<RecurringTransaction>> RecurringTransactionService::resume(qint64 id)
{
    const HttpResponse response = co_await AuthedHttp::post(urlFor(rulePath(id, "resume")), kJson);
    co_return readRule(response);
}
