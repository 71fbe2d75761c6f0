/*
 * Sends wallet, category and currency requests to the server and turns the JSON answers into
 * models. A method builds its request, awaits the shared client, checks the shape of the answer
 * and reads it, while most failures leave as an AppException with a text to show. The wallet list
 * is also kept per user in the preferences store as the server's raw JSON: loading replaces it,
 * creating and deleting edit it, and cachedUserWallets reads it without the network. Those writes
 * compare a session number taken before the await, so an answer that arrives after a session
 * change leaves the cache alone.
 */
#include "features/wallets/services/wallet_service.h"

#include "core/config/app_config.h"
#include "core/models/json_list.h"
#include "core/models/json_reader.h"
#include "core/models/ordered_json.h"
#include "core/network/auth_interceptor.h"
#include "core/network/http_client.h"
#include "core/network/http_error.h"
#include "core/network/url_encoding.h"
#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/services/session_generation.h"
#include "core/services/user_cache_keys.h"
#include "core/utils/app_exception.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace std::chrono_literals;

namespace {
QString idSegment(qint64 id)
{
    return UrlEncoding::segment(QString::number(id));
}

// How a caught failure reads at the end of a prefixed message: the client's
// own text for its errors, "Exception: " + message for ours.
QString textForm(const std::exception& error)
{
    // The result follows a caller's prefix. A list request answered with 204 throws our own error,
    // so the user reads "Error loading wallets: Exception: Failed to load wallets".
    if (const auto* http = dynamic_cast<const HttpError*>(&error))
        return http->message();
    if (const auto* app = dynamic_cast<const AppException*>(&error))
        return QStringLiteral("Exception: ") + app->message();
    return QString::fromUtf8(error.what());
}

// The server's explanation of a refused request ("message" as a text or the
// first of a list, else "error"), else the client's own text, else `fallback`.
QString refusalMessage(const HttpError& error, const QString& fallback)
{
    const QJsonValue body = error.body();
    if (body.isObject()) {
        const QJsonObject map = body.toObject();
        const QJsonValue message = map.value(QLatin1String("message"));
        // An empty text does not count as an explanation: {"message": "", "error": "Name taken"}
        // gives "Name taken".
        if (message.isString() && !message.toString().isEmpty())
            return message.toString();
        // A non-empty list ends the search at its first item; the other items and "error" are then
        // not read.
        if (message.isArray() && !message.toArray().isEmpty())
            return Json::toText(message.toArray().first());
        const QJsonValue text = map.value(QLatin1String("error"));
        if (text.isString() && !text.toString().isEmpty())
            return text.toString();
    }
    return error.message().isEmpty() ? fallback : error.message();
}

// `failure` becomes the exception's message when the answer is not an array. Callers run this
// inside their try block, so their own prefix is still added to it.
QJsonArray listOf(const HttpResponse& response, const QString& failure)
{
    const QJsonValue data = response.data();
    if (!data.isArray())
        throw AppException(failure);
    return data.toArray();
}

// `record` names the expected model in the error, as in "Wallet: the answer is not an object".
QJsonObject objectOf(const HttpResponse& response, const char* record)
{
    const QJsonValue data = response.data();
    if (!data.isObject())
        throw JsonFormatError(std::string(record) + ": the answer is not an object");
    return data.toObject();
}

template <typename T> QList<T> readAll(const QJsonArray& array, const char* record)
{
    return readJsonList<T>(array, record);
}

// Every wallet of the list that reads, rewards wallets left out.
QList<Wallet> readWallets(const QJsonArray& array)
{
    QList<Wallet> wallets = readAll<Wallet>(array, "Wallet");
    // Filtering after the read, not before caching, lets the stored JSON stay as the server sent
    // it. Network answers and cached lists both pass here, so they leave out the same wallets.
    wallets.removeIf([](const Wallet& wallet) { return wallet.isRewardsWallet; });
    return wallets;
}

// The pointer is borrowed: the platform registry keeps ownership of the store.
PreferencesStore* preferences()
{
    return Platform::current().preferences.get();
}

// `path` is used as given, so callers encode its variable parts first with idSegment.
HttpRequest jsonRequest(QByteArray method, QString path, const QByteArray& body)
{
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.headers.set("Content-Type", "application/json");
    request.body = body;
    return request;
}
} // namespace

WalletService::WalletService() : WalletService(AuthStorageService()) {}

// The base address is read once, here, so a service already built keeps the address it started
// with. The client is held by shared_ptr so that a running request can keep its own reference.
WalletService::WalletService(AuthStorageService storage)
    : m_storage(std::move(storage)),
      m_client(std::make_shared<HttpClient>(HttpClientOptions{
          .baseUrl = AppConfig::current().apiUrl(),
          .connectTimeout = 5s,
          .receiveTimeout = 3s,
          .headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}},
      }))
{
    // Added before any request can start; since all methods send through this client, none
    // bypasses the interceptor.
    m_client->addInterceptor(std::make_shared<AuthInterceptor>());
}

QString WalletService::cacheKey(qint64 userId)
{
    return UserCacheKeys::forUser(UserCacheKeys::kWallets, userId);
}

QCoro::Task<QList<Wallet>> WalletService::getUserWallets(qint64 userId)
{
    // The coroutine's own reference keeps the client alive if the service is destroyed while the
    // answer is awaited.
    const std::shared_ptr<HttpClient> client = m_client;
    // Must be read before the await. If the session changes while the request runs, the numbers
    // differ afterwards: the wallets are still returned, but nothing is stored.
    const quint64 session = SessionGeneration::current();
    try {
        const HttpResponse response =
            co_await client->get(QStringLiteral("/wallet/user/") + idSegment(userId));
        const QString failure = QStringLiteral("Failed to load wallets");
        if (response.statusCode != 200)
            throw AppException(failure);
        QList<Wallet> wallets = readWallets(listOf(response, failure));
        // Written only once the whole answer has read, and never into the next session.
        if (SessionGeneration::isCurrent(session)) {
            // This inner try keeps a failing store from reaching the outer handler, which would
            // report a successful load as an error.
            try {
                // The raw bytes are stored rather than the models, so fields that Wallet does not
                // read are kept too.
                preferences()->setValue(cacheKey(userId), QString::fromUtf8(response.bytes));
            } catch (...) {
                // Only a cache: the next load writes it again.
            }
        }
        co_return wallets;
    } catch (const std::exception& error) {
        throw AppException(QStringLiteral("Error loading wallets: ") + textForm(error));
    }
}

// Nothing means there is no usable cache: no entry, invalid JSON, or JSON that is not an array. A
// stored "[]" gives an empty list instead, so callers can tell "no wallets" from "not known yet".
std::optional<QList<Wallet>> WalletService::cachedUserWallets(qint64 userId)
{
    try {
        const std::optional<QString> text = preferences()->getString(cacheKey(userId));
        if (!text)
            return std::nullopt;
        // Invalid JSON does not throw here; it gives a null document, which the array test below
        // turns away.
        const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
        if (!document.isArray())
            return std::nullopt;
        return readWallets(document.array());
    } catch (...) {
        return std::nullopt;
    }
}

// Parameters are taken by value because the coroutine may outlive the caller's variables while it
// waits.
QCoro::Task<Wallet> WalletService::createWallet(qint64 type, QString name, qint64 userId, QString devise,
                                                double montant, bool isEpargne)
{
    const std::shared_ptr<HttpClient> client = m_client;
    const quint64 session = SessionGeneration::current();
    const QByteArray body = OrderedJsonObject()
                                .add(QStringLiteral("type"), type)
                                .add(QStringLiteral("name"), name)
                                .add(QStringLiteral("userId"), userId)
                                .add(QStringLiteral("devise"), devise)
                                .add(QStringLiteral("montant"), montant)
                                .add(QStringLiteral("status"), QStringLiteral("active"))
                                .add(QStringLiteral("isEpargne"), isEpargne)
                                .toJson();
    try {
        const HttpResponse response =
            co_await client->send(jsonRequest("POST", QStringLiteral("/wallet"), body));
        const QJsonObject row = objectOf(response, "Wallet");
        // Read before the cache is touched, so a row that fails to read throws without being
        // stored.
        Wallet created = Wallet::fromJson(row);
        // The new row goes first: a cached [A, B] becomes [new, A, B]. Capturing `row` by
        // reference is fine because editCache runs the function before it returns.
        if (SessionGeneration::isCurrent(session))
            editCache(userId, [&row](QJsonArray& list) { list.prepend(row); });
        co_return created;
    } catch (const HttpError& error) {
        // This handler has to stay ahead of the general one, which would catch the same error and
        // put a prefix before the server's explanation.
        throw AppException(refusalMessage(error, QStringLiteral("Error creating wallet")));
    } catch (const std::exception& error) {
        throw AppException(QStringLiteral("Error creating wallet: ") + textForm(error));
    }
}

// Returns the wallet as the server now has it. The cached list is not edited here, so it keeps the
// earlier name and type until the next successful load.
QCoro::Task<Wallet> WalletService::updateWallet(qint64 id, QString name, qint64 type, qint64 userId)
{
    const std::shared_ptr<HttpClient> client = m_client;
    const QByteArray body = OrderedJsonObject()
                                .add(QStringLiteral("userId"), userId)
                                .add(QStringLiteral("name"), name)
                                .add(QStringLiteral("type"), type)
                                .toJson();
    try {
        const HttpResponse response =
            co_await client->send(jsonRequest("PATCH", QStringLiteral("/wallet/") + idSegment(id), body));
        co_return Wallet::fromJson(objectOf(response, "Wallet"));
    } catch (const HttpError& error) {
        throw AppException(refusalMessage(error, QStringLiteral("Error updating wallet")));
    } catch (const std::exception& error) {
        throw AppException(QStringLiteral("Error updating wallet: ") + textForm(error));
    }
}

QCoro::Task<void> WalletService::deleteWallet(qint64 id, qint64 userId)
{
    const std::shared_ptr<HttpClient> client = m_client;
    const quint64 session = SessionGeneration::current();
    HttpRequest request;
    request.method = "DELETE";
    request.path = QStringLiteral("/wallet/") + idSegment(id);
    // The user id travels in the query because this request carries no body.
    request.query = {{QStringLiteral("userId"), QString::number(userId)}};
    try {
        // Any 2xx, 204 without a body included, is a deletion done.
        co_await client->send(std::move(request));
    } catch (const std::exception& error) {
        // Refusals also take the prefix and the client's text here; the server's own explanation
        // is not looked up as in createWallet.
        throw AppException(QStringLiteral("Error deleting wallet: ") + textForm(error));
    }
    // Reached only after the server accepted the deletion, so a failed request leaves the cached
    // row in place.
    if (SessionGeneration::isCurrent(session)) {
        editCache(userId, [id](QJsonArray& list) {
            // Going backwards keeps the indexes still to visit valid after a removal, and going on
            // after a match removes duplicates: deleting 7 from ids [7, 9, 7] leaves [9].
            for (qsizetype i = list.size() - 1; i >= 0; --i) {
                // A row whose id is missing or not an integer reads as -1 and so does not match a
                // real id.
                if (list[i].toObject().value(QStringLiteral("id")).toInteger(-1) == id)
                    list.removeAt(i);
            }
        });
    }
}

// Reads, edits and rewrites the cached list in one go, without an await in between. It works on
// raw JSON, so the rows not edited keep all their fields. Callers check the session first, as
// nothing here does.
void WalletService::editCache(qint64 userId, const std::function<void(QJsonArray&)>& edit)
{
    try {
        const std::optional<QString> text = preferences()->getString(cacheKey(userId));
        if (!text)
            return; // no list to keep up to date: the next load writes the whole one
        const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
        if (!document.isArray())
            return;
        // A copy: the stored text changes only when the edited list is written back below.
        QJsonArray list = document.array();
        edit(list);
        preferences()->setValue(cacheKey(userId),
                                QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    } catch (...) {
        // Only a cache: the next load writes it again.
    }
}

// The parameter hides the preferences() function inside this method, so the store cannot be
// reached by that name here.
QCoro::Task<QList<Wallet>> WalletService::updateWalletHomePreferences(QList<WalletHomePreference> preferences,
                                                                      qint64 userId)
{
    const std::shared_ptr<HttpClient> client = m_client;
    QList<QByteArray> entries;
    for (const WalletHomePreference& preference : preferences) {
        OrderedJsonObject entry;
        entry.add(QStringLiteral("walletId"), preference.walletId);
        // An unset order is left out of the entry rather than sent as null; wallet 7 hidden
        // without an order gives {"walletId":7,"isHiddenHome":true}.
        if (preference.homeOrder)
            entry.add(QStringLiteral("homeOrder"), *preference.homeOrder);
        entry.add(QStringLiteral("isHiddenHome"), preference.isHiddenHome);
        entries.append(entry.toJson());
    }
    // The entries are already serialised, so they go in raw; adding them as text would quote them.
    const QByteArray body = OrderedJsonObject()
                                .add(QStringLiteral("userId"), userId)
                                .addRaw(QStringLiteral("preferences"), orderedJsonArray(entries))
                                .toJson();
    try {
        const HttpResponse response =
            co_await client->send(jsonRequest("PATCH", QStringLiteral("/wallet/home-preferences"), body));
        co_return readWallets(listOf(response, QStringLiteral("Failed to update wallet home preferences")));
    } catch (const HttpError& error) {
        throw AppException(refusalMessage(error, QStringLiteral("Error updating wallet home preferences")));
    } catch (const std::exception& error) {
        throw AppException(QStringLiteral("Error updating wallet home preferences: ") + textForm(error));
    }
}

QCoro::Task<QList<WalletDevise>> WalletService::getDevises()
{
    const std::shared_ptr<HttpClient> client = m_client;
    try {
        const HttpResponse response = co_await client->get(QStringLiteral("/wallet/devises/all"));
        const QString failure = QStringLiteral("Failed to load devises");
        if (response.statusCode != 200)
            throw AppException(failure);
        co_return readAll<WalletDevise>(listOf(response, failure), "WalletDevise");
    } catch (const std::exception& error) {
        throw AppException(QStringLiteral("Error loading devises: ") + textForm(error));
    }
}

// Tries the signed-in user's list first, then the full one. An empty user list is a valid answer
// and is returned without falling back.
QCoro::Task<QList<WalletCategory>> WalletService::getCategories()
{
    const std::shared_ptr<HttpClient> client = m_client;
    // Copied so that the await below does not depend on the service still being alive.
    const AuthStorageService storage = m_storage;
    // Outside both try blocks, so a failure to read the id reaches the caller as it is. No stored
    // id leads straight to the full list.
    const std::optional<qint64> userId = co_await storage.getUserId();
    if (userId) {
        try {
            const HttpResponse response =
                co_await client->get(QStringLiteral("/wallet/categories/user/") + idSegment(*userId));
            co_return readAll<WalletCategory>(listOf(response, QStringLiteral("Failed to load categories")),
                                              "WalletCategory");
        } catch (const std::exception&) {
            // The user's list is optional: the full list serves instead.
        }
    }
    try {
        const HttpResponse response = co_await client->get(QStringLiteral("/wallet/categories/all"));
        const QString failure = QStringLiteral("Failed to load categories");
        if (response.statusCode != 200)
            throw AppException(failure);
        co_return readAll<WalletCategory>(listOf(response, failure), "WalletCategory");
    } catch (const std::exception& error) {
        throw AppException(QStringLiteral("Error loading categories: ") + textForm(error));
    }
}

QCoro::Task<WalletCategory> WalletService::createCustomCategory(QString name, qint64 userId)
{
    const std::shared_ptr<HttpClient> client = m_client;
    const QByteArray body = OrderedJsonObject()
                                .add(QStringLiteral("userId"), userId)
                                .add(QStringLiteral("name"), name.trimmed())
                                .toJson();
    // Declared outside the try so that the answer can be read after it, beyond the reach of the
    // handler for refusals.
    HttpResponse response;
    try {
        response =
            co_await client->send(jsonRequest("POST", QStringLiteral("/wallet/categories/custom"), body));
    } catch (const HttpError& error) {
        // Only HTTP errors are reworded; other exceptions pass through unchanged.
        throw AppException(refusalMessage(error, QStringLiteral("Unable to add type")));
    }
    // An answer that is not an object throws JsonFormatError to the caller, without the prefix
    // that the wallet methods add.
    co_return WalletCategory::fromJson(objectOf(response, "WalletCategory"));
}
