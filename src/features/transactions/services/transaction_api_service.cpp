/*
 * Sends the requests for transactions, types and categories, and keeps results in memory and in a
 * disk copy held by the preferences store. The full history goes through one shared download,
 * whose result refills the memory lists and the disk copy together; later local changes edit those
 * copies and queue a change signal. Code that writes a cache after waiting on the network or on
 * storage first compares the session generation, so a late answer cannot land in another session's
 * caches. Rows with a negative, local id stay in the recent memory list and are kept out of the
 * full list and the disk copy.
 */
#include "features/transactions/services/transaction_api_service.h"

#include "core/config/app_config.h"
#include "core/models/json_list.h"
#include "core/models/json_reader.h"
#include "core/network/authed_http.h"
#include "core/network/url_encoding.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/services/session_generation.h"
#include "core/services/session_resets.h"
#include "core/services/user_cache_keys.h"
#include "core/utils/app_exception.h"
#include "features/transactions/models/transaction_rows.h"
#include "features/transactions/services/history_download.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <algorithm>
#include <numeric>

// One key for all accounts, unlike recentCacheKey(), because the types are not kept per user.
const QString TransactionApiService::kTypesCacheKey = QStringLiteral("transaction_types_cache");

namespace {
// The process-wide caches; only touched from the UI event loop.
struct Caches {
    // The whole history in the order it was read, with later additions at the end; it is not
    // sorted again.
    QHash<qint64, QList<Transaction>> userTransactions; // one user at a time
    // Newest first, pending local rows included. A missing entry means "not loaded" and sends
    // readers to userTransactions, while an empty list is a real answer.
    QHash<qint64, QList<Transaction>> recent;
    // Empty means "not loaded", so an empty list from the server is not stored here.
    QList<TransactionType> types;
};

Caches& caches()
{
    static Caches instance;
    return instance;
}

// Queued, so listeners run from the event loop after the current change is complete and cannot
// re-enter a method that is still editing the lists. Calls are not merged: two changes give two
// signals.
void announce()
{
    TransactionHistoryChanges& changes = TransactionApiService::historyChanges();
    QMetaObject::invokeMethod(&changes, &TransactionHistoryChanges::changed, Qt::QueuedConnection);
}

// Initialising this constant is what registers the reset; nothing reads its value. Without it
// SessionResets would not reach the lists held here.
[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("transaction caches"),
                       [] { TransactionApiService::clearMemoryCaches(); });
    return true;
}();

PreferencesStore* preferences()
{
    return Platform::current().preferences.get();
}

QUrl urlFor(const QString& path, const std::optional<QString>& type = std::nullopt)
{
    QString url = AppConfig::current().apiUrl() + path;
    // Path "/transaction/categories" with type "income" ends in "?type=income"; without a type no
    // question mark is added.
    if (type)
        url += u'?' + UrlEncoding::query({{QStringLiteral("type"), *type}});
    return QUrl(url);
}

QString idSegment(qint64 id)
{
    return UrlEncoding::segment(QString::number(id));
}

const HttpHeaders kJson{{"Content-Type", "application/json"}};

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Newest operation date first; rows of the same instant keep their order.
void sortNewestFirst(QList<Transaction>& rows)
{
    // Compares instants in milliseconds, so the time zone a date is expressed in does not matter.
    // Stability counts for callers too: what they put first stays first among rows of equal time.
    std::stable_sort(rows.begin(), rows.end(), [](const Transaction& a, const Transaction& b) {
        return a.dateTransaction.toMSecsSinceEpoch() > b.dateTransaction.toMSecsSinceEpoch();
    });
}

// The positions of the `limit` newest rows whose text the list kept, newest
// first, ties in list order. A download keeps the texts of its newest rows
// alone: those are the only ones looked at.
QList<qsizetype> newestPositions(const TransactionRows& fetched, qsizetype limit)
{
    const QList<Transaction>& rows = fetched.rows();
    std::vector<std::pair<qint64, qsizetype>> keyed;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Rows without kept text are skipped, so each returned position can be handed to
        // rawArray().
        if (fetched.keptRawRow(i))
            keyed.emplace_back(rows[i].dateTransaction.toMSecsSinceEpoch(), i);
    }
    // std::partial_sort is not stable, so the position has to break ties. Times 5, 9, 9 at
    // positions 0, 1, 2 with a limit of 2 give positions 1, 2.
    const auto newer = [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    };
    // Capped at the number of candidates, since partial_sort needs a middle inside the range.
    const auto middle = keyed.begin() + std::min<qsizetype>(limit, qsizetype(keyed.size()));
    std::partial_sort(keyed.begin(), middle, keyed.end(), newer);
    QList<qsizetype> positions;
    positions.reserve(middle - keyed.begin());
    for (auto it = keyed.begin(); it != middle; ++it)
        positions.append(it->second);
    return positions;
}

template <typename T, typename Read> QList<T> readList(const QByteArray& body, Read read, const char* record)
{
    // Text that is not JSON yields a null document, so a broken body and a body of another shape
    // fail with the same exception.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isArray())
        throw JsonFormatError(std::string(record) + ": the answer is not a list");
    return readJsonList<T>(document.array(), record, read);
}

template <typename T> T readOne(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        throw JsonFormatError("the answer is not an object");
    return T::fromJson(document.object());
}

// Runs `read`; an unreadable answer becomes an AppException starting with `failure`.
template <typename Read> auto readingAnswer(const QString& failure, Read read) -> decltype(read())
{
    // Other exceptions pass through as they are. `failure` is built by the caller before the
    // reading starts, even when nothing goes wrong.
    try {
        return read();
    } catch (const JsonFormatError& error) {
        throw AppException(failure + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
}

// The server's explanation of a refused create.
QString apiErrorMessage(const HttpResponse& response)
{
    const QString body = response.text();
    // Tried in order: "message" as text, the first entry of a "message" list, "error" as text,
    // then the raw body. An empty value moves on to the next, so {"message":"","error":"Bad
    // Request"} gives "Bad Request".
    const QJsonDocument document = QJsonDocument::fromJson(response.bytes);
    if (!document.isObject())
        return body;
    const QJsonObject map = document.object();
    const QJsonValue message = map.value(QLatin1String("message"));
    if (message.isString() && !message.toString().isEmpty())
        return message.toString();
    if (message.isArray() && !message.toArray().isEmpty())
        return Json::toText(message.toArray().first());
    const QJsonValue error = map.value(QLatin1String("error"));
    if (error.isString() && !error.toString().isEmpty())
        return error.toString();
    return body;
}

std::optional<QJsonArray> storedArray(const QString& key)
{
    const std::optional<QString> text = preferences()->getString(key);
    if (!text)
        return std::nullopt;
    // A missing key, broken JSON and a value that is not a list all give nothing, so the caller
    // simply turns to the network.
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isArray())
        return std::nullopt;
    return document.array();
}

void store(const QString& key, const QByteArray& jsonText)
{
    try {
        preferences()->setValue(key, QString::fromUtf8(jsonText));
    } catch (...) {
        // Only a cache: the next fetch writes it again.
    }
}

// The rows of a disk cache, read by the same reader as the server's answers;
// none when nothing is stored. Throws JsonFormatError when it does not read.
std::optional<TransactionRows> storedRows(const QString& key)
{
    const std::optional<QString> text = preferences()->getString(key);
    if (!text)
        return std::nullopt;
    return TransactionRows::read(text->toUtf8());
}

QByteArray jsonArray(const QList<QByteArray>& rawRows)
{
    // Joins the texts without parsing them, so each must already be one JSON value; no rows give
    // "[]".
    return '[' + rawRows.join(',') + ']';
}

// Puts a created row into the user's disk cache, keeping the 50 newest. A
// cache (or a row) that does not read is left as it was: a cache is never
// rewritten from part of what it held.
void prependToDiskCache(qint64 userId, const QByteArray& rawRow)
{
    try {
        // Wrapped into a one-row list so that it passes the same reader as the cached rows.
        // Working with raw texts keeps fields of the server's row that the model does not hold.
        const TransactionRows created = TransactionRows::read('[' + rawRow + ']');
        const QString key = TransactionApiService::recentCacheKey(userId);
        const std::optional<TransactionRows> cached = storedRows(key);
        struct Entry {
            qint64 date;
            QByteArray raw;
        };
        const Transaction& row = created.rows().at(0);
        // The created row goes in first, which puts it ahead of cached rows of the same instant
        // after the stable sort. With nothing stored yet, it becomes the whole cache.
        QList<Entry> entries{{row.dateTransaction.toMSecsSinceEpoch(), created.rawRow(0)}};
        for (qsizetype i = 0; cached && i < cached->size(); ++i) {
            const Transaction& entry = cached->rows().at(i);
            // An older copy of the same id is dropped, so the row does not appear twice.
            if (entry.id != row.id)
                entries.append({entry.dateTransaction.toMSecsSinceEpoch(), cached->rawRow(i)});
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.date > b.date; });
        QList<QByteArray> kept;
        // With 50 rows cached, the new one makes 51 and the oldest falls out. That can be the
        // created row itself when it is dated before all the others.
        for (qsizetype i = 0; i < entries.size() && i < TransactionApiService::kDiskCacheRows; ++i)
            kept.append(entries[i].raw);
        store(key, jsonArray(kept));
    } catch (...) {
    }
}

// Rewrites the signed-in user's disk cache with what `change` makes of its
// rows (nothing: no change). A cache that does not read is left as it was.
// Dropped when the session changes meanwhile.
QCoro::Task<void>
changeSignedInDiskCache(std::function<std::optional<QByteArray>(const TransactionRows&)> change)
{
    // Taken before the wait, because the user id read afterwards may belong to a session that has
    // since ended.
    const quint64 session = SessionGeneration::current();
    const std::optional<qint64> userId = co_await AuthStorageService().getUserId();
    if (!userId || !SessionGeneration::isCurrent(session))
        co_return;
    const QString key = TransactionApiService::recentCacheKey(*userId);
    try {
        // From here to the write nothing is awaited, so no other change on the UI loop can slip in
        // between reading the cache and replacing it.
        const std::optional<TransactionRows> cached = storedRows(key);
        if (!cached)
            co_return;
        // Nothing returned means nothing to write, which spares the store a rewrite of identical
        // rows.
        if (const std::optional<QByteArray> changed = change(*cached))
            store(key, *changed);
    } catch (const JsonFormatError&) {
    }
}

QCoro::Task<QList<TransactionType>> fetchTransactionTypes()
{
    const quint64 session = SessionGeneration::current();
    const HttpResponse response = co_await AuthedHttp::get(urlFor(QStringLiteral("/transaction/types")));
    const QString failure = QStringLiteral("Failed to load transaction types");
    if (response.statusCode != 200)
        throw AppException(failure);
    // Read before anything is stored, so an unreadable answer leaves both the memory and the disk
    // copy alone.
    const QList<TransactionType> types = readingAnswer(failure, [&] {
        return readList<TransactionType>(response.bytes, &TransactionType::fromJson, "TransactionType");
    });
    // An empty list is returned but not stored, which keeps an earlier good copy. An answer that
    // outlived its session is likewise returned without being cached.
    if (!types.isEmpty() && SessionGeneration::isCurrent(session)) {
        caches().types = types;
        store(TransactionApiService::kTypesCacheKey, response.bytes);
    }
    co_return types;
}

QCoro::Task<void> refreshTypesQuietly()
{
    try {
        co_await fetchTransactionTypes();
    } catch (...) {
        // The stored copy already answered; the next start tries again.
    }
}

std::optional<QList<TransactionType>> storedTypes()
{
    try {
        const std::optional<QJsonArray> cached = storedArray(TransactionApiService::kTypesCacheKey);
        if (!cached || cached->isEmpty())
            return std::nullopt;
        QList<TransactionType> types;
        for (const QJsonValue& row : *cached) {
            // One bad row rejects the whole copy, so getTransactionTypes() fetches a complete list
            // instead of showing part of one.
            if (!row.isObject())
                return std::nullopt;
            types.append(TransactionType::fromJson(row.toObject()));
        }
        return types;
    } catch (...) {
        return std::nullopt;
    }
}

// The download under way, if any: the home initialisation, today's rows, the
// home history and the history page all ask for the same list at start, and
// a long history must cross the network and the reader once.
std::shared_ptr<HistoryDownload>& runningDownload()
{
    // Filled only while a download runs; a finished run is taken out, so the next request goes to
    // the server again.
    static std::shared_ptr<HistoryDownload> run;
    return run;
}

// Fills `run` with either the rows or the failure and then wakes its waiters. Nothing is thrown
// out of here, since the coroutine is started detached and callers learn of an error through
// `run->failure`.
QCoro::Task<void> downloadHistory(std::shared_ptr<HistoryDownload> run)
{
    try {
        // Rows are read as the bytes arrive; only the newest rows' texts are
        // kept, for the disk copy.
        TransactionRowsReader reader(TransactionApiService::kDiskCacheRows);
        const HttpResponse response = co_await AuthedHttp::getStreamed(
            urlFor(QStringLiteral("/transaction/user/") + idSegment(run->userId)),
            [&reader](QByteArrayView bytes, qint64 total) { reader.feed(bytes, total); });
        const QString failure = QStringLiteral("Failed to load user transactions");
        // Checked before finish(), so a refused request is reported as such and its body is not
        // judged as a list.
        if (response.statusCode != 200)
            throw AppException(failure);
        const TransactionRows fetched = readingAnswer(failure, [&] { return reader.finish(); });
        // Waiters still get the rows when the session has changed; the caches are left untouched.
        if (SessionGeneration::isCurrent(run->session))
            TransactionApiService::storeFullFetch(run->userId, fetched);
        run->rows = fetched.rows();
    } catch (...) {
        // Catching everything guarantees that finish() below is reached; otherwise the waiters
        // would stay suspended.
        run->failure = std::current_exception();
    }
    // A request for another user or session may have put its own run in the slot meanwhile, and
    // that one must stay.
    if (runningDownload() == run)
        runningDownload().reset();
    // Comes last: waiters read `rows` and `failure` as soon as they resume, and one that asks
    // again must find the slot free to start a new download.
    run->finish();
}

void removeId(QHash<qint64, QList<Transaction>>& lists, qint64 id)
{
    for (QList<Transaction>& list : lists)
        list.removeIf([id](const Transaction& t) { return t.id == id; });
}
} // namespace

QJsonObject NewTransaction::toRequestBody() const
{
    QJsonObject body{
        {QStringLiteral("userId"), userId},
        {QStringLiteral("typeId"), typeId},
        {QStringLiteral("montant"), montant},
        {QStringLiteral("dateTransaction"), Json::utcIsoText(dateTransaction)},
        {QStringLiteral("walletId"), walletId},
    };
    // Unset values are left out of the body. An empty description is set, so it is sent.
    if (description)
        body.insert(QStringLiteral("description"), *description);
    if (categorieId)
        body.insert(QStringLiteral("categorieId"), *categorieId);
    if (walletReceiverId)
        body.insert(QStringLiteral("walletReceiverId"), *walletReceiverId);
    if (fee)
        body.insert(QStringLiteral("fee"), *fee);
    if (isFeeInternal)
        body.insert(QStringLiteral("isFeeInternal"), *isFeeInternal);
    if (isFeeExternal)
        body.insert(QStringLiteral("isFeeExternal"), *isFeeExternal);
    if (placeId)
        body.insert(QStringLiteral("placeId"), *placeId);
    return body;
}

TransactionApiService::TransactionApiService() = default;

TransactionApiService::TransactionApiService(AuthStorageService storage) : m_storage(std::move(storage)) {}

QString TransactionApiService::recentCacheKey(qint64 userId)
{
    return UserCacheKeys::forUser(UserCacheKeys::kRecentTransactions, userId);
}

TransactionHistoryChanges& TransactionApiService::historyChanges()
{
    // Never destroyed: listeners may outlive any order of static destruction.
    static auto* changes = new TransactionHistoryChanges;
    return *changes;
}

QList<Transaction> TransactionApiService::readTransactionList(const QByteArray& body)
{
    return TransactionRows::read(body).rows();
}

QCoro::Task<QList<Transaction>> TransactionApiService::getUserTransactions(qint64 userId)
{
    std::shared_ptr<HistoryDownload> run = runningDownload();
    // A run is shared only for the same user within the same session; otherwise a caller could
    // receive rows fetched for an earlier sign-in.
    if (!run || run->userId != userId || run->session != SessionGeneration::current()) {
        run = std::make_shared<HistoryDownload>(userId, SessionGeneration::current());
        // Has to precede the start: a download that ended at once would find the slot without its
        // run, and the finished run placed there afterwards would be handed to later callers.
        runningDownload() = run;
        startDetached(downloadHistory(run));
    }
    co_await run->wait();
    // Every caller that shared the run gets the same exception.
    if (run->failure)
        std::rethrow_exception(run->failure);
    // A copy: co_return moves from a plain lvalue, and every caller needs the rows.
    co_return QList<Transaction>(run->rows);
}

void TransactionApiService::storeFullFetch(qint64 userId, const TransactionRows& fetched)
{
    const QList<Transaction>& rows = fetched.rows();
    Caches& c = caches();
    // Copied before the lists are cleared, because the pending rows it holds exist nowhere else in
    // these caches.
    const QList<Transaction> previousRecent = c.recent.value(userId);
    // Clearing the whole hash, not just this user's entry, is what keeps it to one user at a time.
    c.userTransactions.clear();
    c.userTransactions.insert(userId, rows);

    const QList<qsizetype> newest = newestPositions(fetched, kDiskCacheRows);
    // Pending rows without a match in the fetched list are carried over, so a refresh does not
    // hide an operation still being sent. With 2 of them and 300 fetched rows, `recent` holds 52
    // rows and the disk copy 50.
    QList<Transaction> recent = Transaction::unmatchedPending(previousRecent, rows);
    recent.reserve(recent.size() + newest.size());
    for (const qsizetype position : newest)
        recent.append(rows.at(position));
    sortNewestFirst(recent);
    c.recent.clear();
    c.recent.insert(userId, recent);

    // Written from the fetched rows, not from `recent`, which keeps pending rows off the disk.
    store(recentCacheKey(userId), fetched.rawArray(newest));
    announce();
}

QCoro::Task<QList<Transaction>> TransactionApiService::getWalletTransactions(qint64 walletId)
{
    // The result goes straight to the caller; no cache is read or filled for a single wallet.
    const HttpResponse response =
        co_await AuthedHttp::get(urlFor(QStringLiteral("/transaction/wallet/") + idSegment(walletId)));
    const QString failure = QStringLiteral("Failed to load wallet transactions");
    if (response.statusCode != 200)
        throw AppException(failure);
    co_return readingAnswer(failure, [&] { return TransactionRows::read(response.bytes).rows(); });
}

QCoro::Task<Transaction> TransactionApiService::createTransaction(NewTransaction transaction)
{
    const quint64 session = SessionGeneration::current();
    const qint64 userId = transaction.userId;
    const HttpResponse response = co_await AuthedHttp::post(urlFor(QStringLiteral("/transaction")), kJson,
                                                            compact(transaction.toRequestBody()));
    if (!response.isSuccess())
        throw AppException(apiErrorMessage(response));
    const Transaction created = readingAnswer(QStringLiteral("Failed to read the created transaction"),
                                              [&] { return readOne<Transaction>(response.bytes); });
    // Updates the disk copy alone. The memory lists change through upsertRecentTransaction(),
    // which also knows which local id the row replaces.
    if (SessionGeneration::isCurrent(session))
        prependToDiskCache(userId, response.bytes);
    co_return created;
}

QCoro::Task<std::optional<Transaction>> TransactionApiService::updateTransaction(qint64 id,
                                                                                 QJsonObject changes)
{
    // No cache is touched here, so the caller has to bring the returned row into the lists itself.
    const HttpResponse response = co_await AuthedHttp::patch(
        urlFor(QStringLiteral("/transaction/") + idSegment(id)), kJson, compact(changes));
    const QString failure = QStringLiteral("Failed to update transaction: ");
    if (!response.isSuccess())
        throw AppException(failure + response.text());
    if (response.bytes.trimmed().isEmpty())
        co_return std::nullopt; // saved; the server did not send the row back
    co_return readingAnswer(failure + response.text(), [&] { return readOne<Transaction>(response.bytes); });
}

QCoro::Task<void> TransactionApiService::deleteTransaction(qint64 id)
{
    // Leaves the caches as they are; removing the row from them is the work of
    // forgetCachedTransaction().
    const HttpResponse response =
        co_await AuthedHttp::del(urlFor(QStringLiteral("/transaction/") + idSegment(id)));
    if (!response.isSuccess())
        throw AppException(QStringLiteral("Failed to delete transaction: ") + response.text());
}

QCoro::Task<QList<TransactionType>> TransactionApiService::getTransactionTypes()
{
    // Sources are tried from fastest to slowest: memory, the disk copy, then the network. Only the
    // last one makes the caller wait for the server.
    if (!caches().types.isEmpty())
        co_return caches().types;
    if (const std::optional<QList<TransactionType>> stored = storedTypes()) {
        // Set before the refresh starts, so that this older copy cannot overwrite the newer list
        // the refresh brings. This caller gets the stored types, and later calls see the refreshed
        // ones.
        caches().types = *stored;
        startDetached(refreshTypesQuietly());
        co_return *stored;
    }
    co_return co_await fetchTransactionTypes();
}

QCoro::Task<QList<TransactionCategory>>
TransactionApiService::getTransactionCategories(std::optional<QString> type)
{
    const QString failure = QStringLiteral("Failed to load transaction categories");
    HttpResponse response =
        co_await AuthedHttp::get(urlFor(QStringLiteral("/transaction/categories/me"), type));
    // Any status but 200 on the user's own list leads to the general one, and an error is raised
    // only if that fails too. A 200 with an unreadable body does not fall back.
    if (response.statusCode != 200)
        response = co_await AuthedHttp::get(urlFor(QStringLiteral("/transaction/categories"), type));
    if (response.statusCode != 200)
        throw AppException(failure);
    co_return readingAnswer(failure, [&] {
        return readList<TransactionCategory>(response.bytes, &TransactionCategory::fromJson,
                                             "TransactionCategory");
    });
}

QCoro::Task<TransactionCategory> TransactionApiService::createCustomCategory(QString name, QString type)
{
    QJsonObject body;
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("type"), type);
    const HttpResponse response =
        co_await AuthedHttp::post(urlFor(QStringLiteral("/transaction/categories/me")), kJson, compact(body));
    const QString failure = QStringLiteral("Failed to create category: ");
    if (!response.isSuccess())
        throw AppException(failure + response.text());
    // The failure text quotes the answer, so an unreadable body can be seen in the message.
    co_return readingAnswer(failure + response.text(),
                            [&] { return readOne<TransactionCategory>(response.bytes); });
}

QCoro::Task<TransactionCategory> TransactionApiService::updateCustomCategory(qint64 id, QString name)
{
    // Only the name can change here; the type is fixed by createCustomCategory().
    QJsonObject body;
    body.insert(QStringLiteral("name"), name);
    const HttpResponse response = co_await AuthedHttp::patch(
        urlFor(QStringLiteral("/transaction/categories/me/") + idSegment(id)), kJson, compact(body));
    const QString failure = QStringLiteral("Failed to update category: ");
    if (!response.isSuccess())
        throw AppException(failure + response.text());
    co_return readingAnswer(failure + response.text(),
                            [&] { return readOne<TransactionCategory>(response.bytes); });
}

std::optional<QList<Transaction>> TransactionApiService::recentUserTransactions(qint64 userId)
{
    const Caches& c = caches();
    // An empty list counts as found. The fallback is the full history in its own order, so callers
    // must not expect it to be sorted or limited to the newest rows.
    if (const auto it = c.recent.constFind(userId); it != c.recent.constEnd())
        return *it;
    return cachedUserTransactions(userId);
}

std::optional<QList<Transaction>> TransactionApiService::cachedUserTransactions(qint64 userId)
{
    const Caches& c = caches();
    if (const auto it = c.userTransactions.constFind(userId); it != c.userTransactions.constEnd())
        return *it;
    return std::nullopt;
}

std::optional<QList<Transaction>> TransactionApiService::keptUserTransactions(qint64 userId)
{
    // Memory first, then disk, without any request, so the answer comes at once but may be older
    // than the server's.
    if (const auto recent = recentUserTransactions(userId))
        return recent;
    return loadCachedRecentTransactions(userId);
}

std::optional<QList<Transaction>> TransactionApiService::loadCachedRecentTransactions(qint64 userId)
{
    try {
        const std::optional<QString> text = preferences()->getString(recentCacheKey(userId));
        if (!text)
            return std::nullopt;
        QList<Transaction> rows = TransactionRows::read(text->toUtf8()).rows();
        sortNewestFirst(rows);
        Caches& c = caches();
        // A list already in memory wins over the disk copy, since it may hold pending rows or
        // later changes. The return value is then that list and not the rows just read.
        if (!c.recent.contains(userId))
            c.recent.insert(userId, rows);
        return c.recent.value(userId);
    } catch (...) {
        return std::nullopt;
    }
}

void TransactionApiService::upsertRecentTransaction(qint64 userId, const Transaction& transaction,
                                                    std::optional<qint64> replacingId)
{
    Caches& c = caches();
    auto recent = c.recent.find(userId);
    // Starts from the full history when there is one, else from an empty list.
    if (recent == c.recent.end())
        recent = c.recent.insert(userId, c.userTransactions.value(userId));
    // Removes both the row's own id and the one it replaces, so repeating the call does not
    // duplicate it. When server row 120 replaces local row -3, both ids are dropped and 120 is
    // added once.
    recent->removeIf([&](const Transaction& t) {
        return t.id == transaction.id || (replacingId && t.id == *replacingId);
    });
    recent->append(transaction);
    sortNewestFirst(*recent);
    // The full list takes server rows only, and only if it has been loaded; creating it here would
    // make a single row pass for the whole history.
    if (const auto full = c.userTransactions.find(userId);
        full != c.userTransactions.end() && transaction.id >= 0) {
        full->removeIf([&](const Transaction& t) { return t.id == transaction.id; });
        full->append(transaction);
    }
    announce();
}

void TransactionApiService::forgetCachedTransaction(qint64 id)
{
    Caches& c = caches();
    removeId(c.userTransactions, id);
    removeId(c.recent, id);
    // Local rows are not written to disk, so a negative id needs no disk pass. The rewrite runs
    // detached and may finish after this method has returned.
    if (id > 0) {
        startDetached(
            changeSignedInDiskCache([id](const TransactionRows& cached) -> std::optional<QByteArray> {
                // Positions are collected so that the remaining rows keep their exact text.
                // Removing id 9 from rows 8, 9, 10 keeps positions 0 and 2.
                QList<qsizetype> kept;
                for (qsizetype i = 0; i < cached.size(); ++i) {
                    if (cached.rows().at(i).id != id)
                        kept.append(i);
                }
                // Same count means the row was not in the cache, so nothing is written.
                if (kept.size() == cached.size())
                    return std::nullopt;
                return cached.rawArray(kept);
            }));
    }
    announce();
}

void TransactionApiService::replaceCachedFiles(qint64 transactionId, const QList<TransactionFile>& files)
{
    Caches& c = caches();
    // The same transaction can sit in both lists as separate copies, so both are updated.
    for (QHash<qint64, QList<Transaction>>* lists : {&c.userTransactions, &c.recent}) {
        for (QList<Transaction>& list : *lists) {
            for (Transaction& t : list) {
                if (t.id == transactionId)
                    t = t.withFiles(files);
            }
        }
    }
    if (transactionId > 0) {
        // Serialised now and captured by value, because `files` is the caller's reference and the
        // detached rewrite may outlive it.
        QJsonArray written;
        for (const TransactionFile& file : files)
            written.append(file.toJson());
        startDetached(changeSignedInDiskCache(
            [transactionId, written](const TransactionRows& cached) -> std::optional<QByteArray> {
                QList<QByteArray> rows;
                bool found = false;
                for (qsizetype i = 0; i < cached.size(); ++i) {
                    // Other rows are passed on byte for byte; only the matching one is parsed and
                    // written anew.
                    if (cached.rows().at(i).id != transactionId) {
                        rows.append(cached.rawRow(i));
                        continue;
                    }
                    // The reader above accepted the row, so it is one JSON object.
                    QJsonObject row = QJsonDocument::fromJson(cached.rawRow(i)).object();
                    // Replaces the one field and keeps the rest of the stored row, including
                    // anything the model does not read.
                    row.insert(QStringLiteral("files"), written);
                    rows.append(QJsonDocument(row).toJson(QJsonDocument::Compact));
                    found = true;
                }
                if (!found)
                    return std::nullopt;
                return jsonArray(rows);
            }));
    }
    announce();
}

void TransactionApiService::clearMemoryCaches()
{
    // The types and the disk copies stay: the types belong to no user, and each user's rows are
    // stored under that user's own key.
    Caches& c = caches();
    c.userTransactions.clear();
    c.recent.clear();
    // Tells listeners as well, so that views can drop rows of the lists just emptied.
    announce();
}
