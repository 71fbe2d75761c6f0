/*
 * Sends the budget requests over the shared HTTP client and turns the JSON answers into models.
 * The list, status, create, update, delete and tracking calls follow one path: await the request,
 * check the body's shape where one is read, and on failure keep the exception until the handler
 * has ended, then pass it to rethrowWith with that call's prefix. getBudgetStatus also stores the
 * raw answer in the preferences under a key for the user, and cachedBudgetStatus reads that key
 * back without any request.
 */
#include "features/budget/services/budget_api_service.h"

#include "core/models/json_list.h"
#include "core/models/json_reader.h"
#include "core/network/api_providers.h"
#include "core/network/http_client.h"
#include "core/network/url_encoding.h"
#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/providers/provider_container.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_generation.h"
#include "core/services/user_cache_keys.h"
#include "core/utils/app_exception.h"

#include <QJsonArray>
#include <QJsonDocument>

const Provider<std::shared_ptr<BudgetApiService>> budgetApiServiceProvider(
    [](Ref& ref) { return std::make_shared<BudgetApiService>(ref.watch(apiServiceProvider)->client()); },
    {.autoDispose = true});

namespace {
const QString kListFailed = QStringLiteral("Erreur lors de la récupération des budgets: ");
const QString kStatusFailed = QStringLiteral("Erreur lors de la récupération du statut des budgets: ");
const QString kCreateFailed = QStringLiteral("Erreur lors de la création du budget: ");
const QString kUpdateFailed = QStringLiteral("Erreur lors de la mise à jour du budget: ");
const QString kDeleteFailed = QStringLiteral("Erreur lors de la suppression du budget: ");
const QString kTrackingFailed = QStringLiteral("Erreur lors de la mise à jour du tracking: ");

// The id is encoded as one path segment, so a slash inside it cannot add a level to the path; "42"
// gives "/budget/42".
QString budgetPath(const QString& id)
{
    return QStringLiteral("/budget/") + UrlEncoding::segment(id);
}

// QJsonValue::toArray gives an empty array for anything that is not one, so without this check an
// unexpected body would read as "no budgets" instead of failing.
QJsonArray requireArray(const QJsonValue& body)
{
    if (!body.isArray())
        throw JsonFormatError("the answer is not a list");
    return body.toArray();
}

// Same reason as requireArray: toObject would turn a wrong body into an empty object and hide the
// mismatch from the model readers.
QJsonObject requireObject(const QJsonValue& value)
{
    if (!value.isObject())
        throw JsonFormatError("the answer is not an object");
    return value.toObject();
}

template <typename T> QList<T> readAll(const QJsonArray& array, const char* record)
{
    return readJsonList<T>(array, record);
}

// Only the caught error's text travels on, behind the operation's prefix.
[[noreturn]] void rethrowWith(const QString& prefix, std::exception_ptr error)
{
    // Throwing the stored exception again is how its type is recovered from the pointer. Inside
    // deleteBudget, a caught text "timeout" leaves as "Erreur lors de la suppression du budget:
    // timeout". Whatever type came in, an AppException goes out, so callers have one type to
    // catch.
    try {
        std::rethrow_exception(error);
    } catch (const AppException& e) {
        throw AppException(prefix + e.message());
    } catch (const std::exception& e) {
        throw AppException(prefix + QString::fromUtf8(e.what()));
    } catch (...) {
        throw AppException(prefix + QStringLiteral("unknown error"));
    }
}
} // namespace

BudgetApiService::BudgetApiService(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QCoro::Task<QList<Budget>> BudgetApiService::getBudgets()
{
    std::exception_ptr failure;
    try {
        const HttpResponse response = co_await m_client->get(QStringLiteral("/budget"));
        co_return readAll<Budget>(requireArray(response.data()), "Budget");
    } catch (...) {
        failure = std::current_exception();
    }
    // rethrowWith never returns, so the coroutine needs no co_return on this path.
    rethrowWith(kListFailed, failure);
}

QCoro::Task<QList<BudgetStatus>> BudgetApiService::getBudgetStatus(bool includeExpired)
{
    std::exception_ptr failure;
    try {
        // The cache belongs to whoever was signed in when the request started.
        const quint64 session = SessionGeneration::current();
        // Stays empty when expired budgets are asked for, which later skips the cache write. The
        // stored list therefore comes only from answers without expired budgets.
        std::optional<qint64> userId;
        if (!includeExpired)
            userId = co_await AuthStorageService().getUserId();
        // m_client is used here after the wait for the user id, so the service must still exist at
        // that point.
        HttpRequest request{.method = "GET",
                            .path = QStringLiteral("/budget/status"),
                            .query = {{QStringLiteral("includeExpired"),
                                       includeExpired ? QStringLiteral("true") : QStringLiteral("false")}}};
        const HttpResponse response = co_await m_client->send(std::move(request));
        // The array is kept beside the parsed list because the cache stores the server's own JSON,
        // not the models written back.
        const QJsonArray array = requireArray(response.data());
        QList<BudgetStatus> statuses = readAll<BudgetStatus>(array, "BudgetStatus");
        // Written only once the answer has read, and never into another session.
        PreferencesStore* prefs = Platform::current().preferences.get();
        // Three cases leave the cache as it was: no user id, no preferences store, or a session
        // that changed during the waits. The statuses are still returned in all three.
        if (userId && prefs && SessionGeneration::isCurrent(session)) {
            try {
                // The key must be built exactly as in cachedBudgetStatus, or the stored text would
                // never be found again.
                prefs->setValue(UserCacheKeys::forUser(UserCacheKeys::kBudgetStatus, *userId),
                                QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
            } catch (...) {
                // Only a cache: the next status request writes it again.
            }
        }
        co_return statuses;
    } catch (...) {
        failure = std::current_exception();
    }
    rethrowWith(kStatusFailed, failure);
}

// Missing store, missing text, broken JSON and unreadable records all end as nullopt, so the
// caller has a single "no cache" case to handle. A stored "[]" passes the checks here and is not
// treated as missing.
std::optional<QList<BudgetStatus>> BudgetApiService::cachedBudgetStatus(qint64 userId)
{
    try {
        const PreferencesStore* prefs = Platform::current().preferences.get();
        if (!prefs)
            return std::nullopt;
        const auto text = prefs->getString(UserCacheKeys::forUser(UserCacheKeys::kBudgetStatus, userId));
        if (!text)
            return std::nullopt;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
        // Text that parses but holds an object at the top level is refused too, since
        // document.array() would make it an empty list.
        if (error.error != QJsonParseError::NoError || !document.isArray())
            return std::nullopt;
        return readAll<BudgetStatus>(document.array(), "BudgetStatus");
    } catch (...) {
        return std::nullopt;
    }
}

QCoro::Task<Budget> BudgetApiService::createBudget(CreateBudgetDto dto)
{
    std::exception_ptr failure;
    try {
        const HttpResponse response = co_await m_client->post(QStringLiteral("/budget"), dto.toJson());
        // The returned budget is read from the server's answer, not built from the dto, so it
        // carries what the server stored, such as the id.
        co_return Budget::fromJson(requireObject(response.data()));
    } catch (...) {
        failure = std::current_exception();
    }
    rethrowWith(kCreateFailed, failure);
}

QCoro::Task<Budget> BudgetApiService::updateBudget(QString id, CreateBudgetDto dto)
{
    std::exception_ptr failure;
    try {
        const HttpResponse response = co_await m_client->patch(budgetPath(id), dto.toJson());
        co_return Budget::fromJson(requireObject(response.data()));
    } catch (...) {
        failure = std::current_exception();
    }
    rethrowWith(kUpdateFailed, failure);
}

QCoro::Task<void> BudgetApiService::deleteBudget(QString id)
{
    std::exception_ptr failure;
    try {
        // The answer's body is not looked at; the call succeeds when the client does not throw.
        co_await m_client->del(budgetPath(id));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    rethrowWith(kDeleteFailed, failure);
}

QCoro::Task<void> BudgetApiService::updateBudgetTracking()
{
    std::exception_ptr failure;
    try {
        co_await m_client->post(QStringLiteral("/budget/update-tracking"));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    rethrowWith(kTrackingFailed, failure);
}

QCoro::Task<BudgetTransactions> BudgetApiService::getBudgetTransactions(qint64 budgetId)
{
    // The suffix is added after the id has been encoded, so its slash stays a separator: 7 gives
    // "/budget/7/transactions".
    const HttpResponse response =
        co_await m_client->get(budgetPath(QString::number(budgetId)) + QStringLiteral("/transactions"));
    co_return BudgetTransactions::fromJson(requireObject(response.data()));
}
