/*
 * Turns each goal operation into one HTTP request and its JSON answer into goal models. A public
 * coroutine builds the request, with an OrderedBody when there are fields to send, and hands it to
 * send(), which creates the client on first need and translates coded refusals. Except for a
 * deletion, the answer then passes through readList or readObject, so a body of the wrong shape
 * throws before a model reaches the caller. getGoals also stores the answer's JSON in the
 * preferences, and the static cachedGoals reads it back through the same readList, without a
 * client.
 */
#include "features/goals/services/goal_api_service.h"

#include "core/config/app_config.h"
#include "core/models/json_list.h"
#include "core/network/auth_interceptor.h"
#include "core/network/http_client.h"
#include "core/network/http_error.h"
#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/services/session_generation.h"
#include "core/services/user_cache_keys.h"
#include "features/goals/models/goal_fields.h"
#include "features/goals/services/goal_api_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

using namespace std::chrono_literals;

namespace {
// A JSON object written in the order its keys were added (the server's
// documented order; QJsonObject would sort them).
class OrderedBody {
  public:
    OrderedBody& text(const char* key, const QString& value)
    {
        // QJsonDocument writes arrays and objects, not a lone string, so the value is wrapped in
        // an array to get Qt's escaping and the brackets are cut off: a"b becomes ["a\"b"], then
        // "a\"b" with its quotes kept.
        return raw(key, QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).sliced(1).chopped(1));
    }
    // JSON has no NaN or infinity: such an amount is refused before anything is sent.
    OrderedBody& number(const char* key, double value)
    {
        if (!std::isfinite(value))
            throw AppException(QStringLiteral("Invalid amount"));
        return raw(key, GoalFields::doubleText(value).toUtf8());
    }
    OrderedBody& integer(const char* key, qint64 value) { return raw(key, QByteArray::number(value)); }
    OrderedBody& null(const char* key) { return raw(key, "null"); }
    QByteArray bytes() const { return '{' + m_entries.join(',') + '}'; }

  private:
    OrderedBody& raw(const char* key, const QByteArray& value)
    {
        // The key is quoted but not escaped, and the value must already be JSON, so keys have to
        // stay plain literals. integer("walletId", 7) appends "walletId":7. Nothing merges
        // repeated keys: adding one twice writes it twice.
        m_entries.append('"' + QByteArray(key) + "\":" + value);
        return *this;
    }
    QList<QByteArray> m_entries;
};

HttpRequest request(QByteArray method, QString path)
{
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    return request;
}

HttpRequest withBody(HttpRequest request, const OrderedBody& body)
{
    request.body = body.bytes();
    // Set here so that requests without a body, such as the GETs and the DELETE, carry no content
    // type.
    request.headers.set("Content-Type", "application/json");
    return request;
}

QString goalPath(qint64 goalId, const QString& rest = {})
{
    return QStringLiteral("/goals/") + QString::number(goalId) + rest;
}

// The "GOAL_" code of a refusal: the body's "message", or the first element
// when it is a list of messages.
std::optional<QString> goalCode(const HttpError& error)
{
    // A failure without a response has no body to look into; send() then rethrows the HttpError
    // unchanged.
    if (!error.response())
        return std::nullopt;
    const QJsonValue body = error.body();
    if (!body.isObject())
        return std::nullopt;
    QJsonValue message = body.toObject().value("message");
    if (message.isArray() && !message.toArray().isEmpty())
        message = message.toArray().first();
    const QString text = GoalFields::toText(message);
    // The prefix separates the goal codes from ordinary messages, which must not become a
    // GoalApiException: its code() is matched as a key, not shown as a sentence.
    if (!text.startsWith(QLatin1String("GOAL_")))
        return std::nullopt;
    return text;
}

// A null answer is an empty list.
template <typename T>
QList<T> readList(const QJsonValue& body, const char* what, T (*read)(const QJsonObject&))
{
    // Tested before readJsonList so that null takes the same path for a network answer and for a
    // cached one.
    if (body.isNull())
        return {};
    return readJsonList<T>(body, what, read);
}

QJsonObject readObject(const QJsonValue& body, const char* what)
{
    if (!body.isObject())
        throw JsonFormatError(std::string("the ") + what + " answer is not an object");
    return body.toObject();
}

QString encoded(const QJsonValue& body)
{
    // Called once the body has passed readList. A null answer is stored as the text null, which
    // cachedGoals reads back as an empty list, not as a missing cache.
    if (body.isArray())
        return QString::fromUtf8(QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact));
    return QStringLiteral("null");
}
} // namespace

GoalApiService::GoalApiService() = default;
GoalApiService::~GoalApiService() = default;

HttpClient& GoalApiService::client()
{
    // The base address is read once, at the first request; a later change of the configuration
    // does not reach a client already built.
    if (!m_client) {
        m_client = std::make_shared<HttpClient>(HttpClientOptions{
            .baseUrl = AppConfig::current().apiUrl(),
            .connectTimeout = 8s,
            .receiveTimeout = 12s,
        });
        m_client->addInterceptor(std::make_shared<AuthInterceptor>());
    }
    return *m_client;
}

QCoro::Task<QJsonValue> GoalApiService::send(HttpRequest request)
{
    // Called for its effect: m_client is null until the first call, and the next line copies it.
    client();
    const std::shared_ptr<HttpClient> http = m_client; // outlives this service if need be
    try {
        const HttpResponse response = co_await http->send(std::move(request));
        co_return response.data();
    } catch (const HttpError& error) {
        // Codes are looked for here alone, so each operation that goes through send() reports
        // refusals the same way. Without a code, the bare throw below passes on the very same
        // HttpError, status and body included.
        if (const std::optional<QString> code = goalCode(error))
            throw GoalApiException(*code);
        throw;
    }
}

QCoro::Task<QList<Goal>> GoalApiService::getGoals(qint64 userId)
{
    // Taken before the request is awaited. Read afterwards, it would be the number of whichever
    // session is current by then, and the check before the cache write would let a late answer
    // through.
    const quint64 session = SessionGeneration::current();
    const QJsonValue body = co_await send(request("GET", QStringLiteral("/goals")));
    // Must come before the cache write: a malformed body throws here and the previous cache stays
    // in place.
    QList<Goal> goals = readList(body, "goals", &Goal::fromJson);
    // Only a body that read in full replaces the cache, and never one that
    // arrives after the session that asked for it ended.
    if (PreferencesStore* prefs = Platform::current().preferences.get();
        prefs && SessionGeneration::isCurrent(session)) {
        try {
            // Stores the server's JSON and not the parsed goals, so the cache and the network
            // share one reader, Goal::fromJson.
            prefs->setValue(UserCacheKeys::forUser(UserCacheKeys::kGoals, userId), encoded(body));
        } catch (...) {
            // Only a cache: the next fetch writes it again.
        }
    }
    co_return goals;
}

QCoro::Task<QList<GoalMovement>> GoalApiService::getMovements(qint64 goalId)
{
    const QJsonValue body = co_await send(request("GET", goalPath(goalId, QStringLiteral("/movements"))));
    co_return readList(body, "movements", &GoalMovement::fromJson);
}

QCoro::Task<GoalPlan> GoalApiService::getPlan(qint64 goalId)
{
    const QJsonValue body = co_await send(request("GET", goalPath(goalId, QStringLiteral("/plan"))));
    co_return GoalPlan::fromJson(readObject(body, "plan"));
}

QCoro::Task<QList<WalletAvailability>> GoalApiService::getAvailability()
{
    const QJsonValue body = co_await send(request("GET", QStringLiteral("/goals/wallets/availability")));
    co_return readList(body, "availability", &WalletAvailability::fromJson);
}

QCoro::Task<Goal> GoalApiService::createGoal(NewGoal goal)
{
    OrderedBody body;
    body.text("name", goal.name)
        .text("icon", goal.icon)
        .text("kind", apiValue(goal.kind))
        .number("targetAmount", goal.targetAmount)
        .text("devise", goal.devise);
    // Without a deadline the key is left out altogether; null is what updateGoal sends to clear
    // one.
    if (goal.deadline)
        body.text("deadline", apiDate(*goal.deadline));
    if (goal.note && !goal.note->isEmpty())
        body.text("note", *goal.note);
    const QJsonValue answer = co_await send(withBody(request("POST", QStringLiteral("/goals")), body));
    co_return Goal::fromJson(readObject(answer, "goal"));
}

QCoro::Task<Goal> GoalApiService::updateGoal(qint64 goalId, GoalChanges changes)
{
    // A field left unset adds no key, which is how the server can tell "unchanged" from "emptied".
    // With no change at all the body is {} and the request is still sent.
    OrderedBody body;
    if (changes.name)
        body.text("name", *changes.name);
    if (changes.icon)
        body.text("icon", *changes.icon);
    if (changes.kind)
        body.text("kind", apiValue(*changes.kind));
    if (changes.targetAmount)
        body.number("targetAmount", *changes.targetAmount);
    // Tested first so that clearing wins when both are set, and the deadline key is written once.
    if (changes.clearDeadline)
        body.null("deadline");
    else if (changes.deadline)
        body.text("deadline", apiDate(*changes.deadline));
    // No emptiness test here, unlike in createGoal: the empty text has to be sent, since it is
    // what clears the note.
    if (changes.note)
        body.text("note", *changes.note);
    if (changes.status)
        body.text("status", apiValue(*changes.status));
    const QJsonValue answer = co_await send(withBody(request("PATCH", goalPath(goalId)), body));
    co_return Goal::fromJson(readObject(answer, "goal"));
}

QCoro::Task<Goal> GoalApiService::allocate(qint64 goalId, qint64 walletId, double amount,
                                           std::optional<QString> note)
{
    OrderedBody body;
    // number() throws on an amount that is not finite, so the request below is not reached. The
    // sign is not checked here, as a negative amount is a valid release.
    body.integer("walletId", walletId).number("amount", amount);
    if (note && !note->isEmpty())
        body.text("note", *note);
    const QJsonValue answer =
        co_await send(withBody(request("POST", goalPath(goalId, QStringLiteral("/allocations"))), body));
    co_return Goal::fromJson(readObject(answer, "goal"));
}

QCoro::Task<void> GoalApiService::deleteGoal(qint64 goalId)
{
    co_await send(request("DELETE", goalPath(goalId)));
}

std::optional<QList<Goal>> GoalApiService::cachedGoals(qint64 userId)
{
    try {
        PreferencesStore* prefs = Platform::current().preferences.get();
        if (!prefs)
            return std::nullopt;
        const QVariant stored = prefs->value(UserCacheKeys::forUser(UserCacheKeys::kGoals, userId));
        if (!stored.isValid() || stored.isNull())
            return std::nullopt;
        // Wrapped so that any JSON value parses, a bare null included.
        QJsonParseError error{};
        const QJsonDocument document =
            QJsonDocument::fromJson('[' + stored.toString().toUtf8() + ']', &error);
        // The size test refuses text that parses only thanks to the wrapping: 1,2 becomes [1,2],
        // with two elements, and blank text becomes [] with none.
        if (error.error != QJsonParseError::NoError || document.array().size() != 1)
            return std::nullopt;
        // A present but empty list means the user was known to have no goals; std::nullopt means
        // nothing usable is stored. Callers can tell the two apart. A throw from the reader ends
        // in the catch below.
        return readList(document.array().first(), "goals", &Goal::fromJson);
    } catch (...) {
        return std::nullopt;
    }
}

QString GoalApiService::apiDate(const QDate& date)
{
    // Padded with zeros by hand, so the text does not depend on the user's locale: 5 June 2027
    // gives 2027-06-05.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}
