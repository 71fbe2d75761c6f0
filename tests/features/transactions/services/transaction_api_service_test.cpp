#include "core/network/http_error.h"
#include "core/platform/preferences_store.h"
#include "core/providers/provider_container.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_generation.h"
#include "core/services/session_resets.h"
#include "features/transactions/providers/transaction_category_providers.h"
#include "features/transactions/services/transaction_api_service.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "support/task_failure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// A server row in camelCase; `day` and `minute` set the operation date.
QJsonObject serverRow(qint64 id, int day = 1, int minute = 0, double montant = 100,
                      const QString& description = "Taxi")
{
    // Minutes count from 08:00 UTC: minute 61 gives 09:01 and minute 900 gives 23:00.
    // QTime::addSecs wraps at midnight without touching the date, so a value of 960 or more would
    // land early on the same day and upset the expected order.
    const QString date =
        QDateTime(QDate(2026, 3, day), QTime(8, 0).addSecs(minute * 60), Qt::UTC).toString(Qt::ISODateWithMs);
    // The creation date repeats the operation date, and userId stays 7 even in rows that are
    // served to another user.
    return {{"id", id},
            {"userId", 7},
            {"typeId", 1},
            {"montant", montant},
            {"description", description},
            {"dateTransaction", date},
            {"dateCreation", date},
            {"categorieId", 4},
            {"walletId", 3}};
}

QByteArray arrayOf(const QList<QJsonObject>& rows)
{
    QJsonArray array;
    for (const QJsonObject& row : rows)
        array.append(row);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// A missing list and an empty one both give an empty result here, so tests that need to tell them
// apart check the optional itself.
QList<qint64> ids(const std::optional<QList<Transaction>>& rows)
{
    QList<qint64> list;
    if (rows) {
        for (const Transaction& t : *rows)
            list.append(t.id);
    }
    return list;
}

// Builds a local entry that the server has not confirmed, which the tests mark with a negative id.
// Type, wallet and category stay those of serverRow, so only the id, amount, description and dates
// can set it apart from a server row.
Transaction pending(qint64 id, double montant, const QString& description, QDateTime created)
{
    Transaction t = Transaction::fromJson(serverRow(1, 1, 0, montant, description));
    t.id = id;
    t.dateCreation = created;
    t.dateTransaction = created;
    return t;
}

// Sets the user and leaves the other fields at their defaults, for tests that look at the answer
// and not at what was sent.
NewTransaction minimal(qint64 userId)
{
    NewTransaction draft;
    draft.userId = userId;
    return draft;
}

// The placeholder turns a call that did not fail into a readable text mismatch, where reading the
// empty optional would be undefined.
QString messageOf(const std::optional<AppException>& error)
{
    return error ? error->message() : QStringLiteral("<no failure>");
}

class TransactionApiAgainstPeer : public testing::Test {
  protected:
    // The token and user id must be in secure storage before the first call: the token goes out in
    // the Authorization header, and the id decides whose disk copy is changed. The final turn of
    // the event loop runs what is still queued, so that a QSignalSpy created later in the test
    // does not count it.
    void SetUp() override
    {
        pointAt(peer.baseUrl());
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("token-7"));
        platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("7"));
        TransactionApiService::clearMemoryCaches();
        QCoreApplication::processEvents();
    }

    PreferencesStore& prefs() { return *platform->preferences; }
    // A missing key, text that does not parse and JSON that is no list all come back as an empty
    // array. Tests that must prove that nothing was stored ask contains() instead.
    QJsonArray diskCache(qint64 userId)
    {
        return QJsonDocument::fromJson(prefs()
                                           .getString(TransactionApiService::recentCacheKey(userId))
                                           .value_or(QString())
                                           .toUtf8())
            .array();
    }
    // Keeps the stored order, so comparing with a list of ids also checks that the copy is newest
    // first.
    QList<qint64> diskIds(qint64 userId)
    {
        QList<qint64> list;
        for (const QJsonValue& entry : diskCache(userId))
            list.append(entry.toObject().value("id").toInteger());
        return list;
    }
    void answerUserRows(qint64 userId, const QList<QJsonObject>& rows)
    {
        peer.on("GET", QStringLiteral("/transaction/user/%1").arg(userId),
                HttpPeer::json(200, arrayOf(rows)));
    }

    HttpPeer peer;
    // Declared before the service, so the platform is installed when the service is constructed
    // and is released only after the service is destroyed.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    TransactionApiService service;
};
} // namespace

TEST_F(TransactionApiAgainstPeer, ListsReadEveryRowOrFailWithTheirText)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        const char* failure; // nullptr: success
    };
    // Only status 200 with a JSON list counts as an answer, hence the failing 201 with a valid
    // empty list. An empty failure text asserts just the fixed opening of the message, while the
    // other texts also pin the detail that follows it.
    const Case cases[] = {
        {"rows", 200, arrayOf({serverRow(1), serverRow(2)}), nullptr},
        {"empty", 200, "[]", nullptr},
        {"server error", 500, R"({"message":"boom"})", ""},
        {"created is no list answer", 201, "[]", ""},
        {"malformed body", 200, "{oops", ": Invalid JSON"},
        {"no list", 200, R"({"rows":[]})", ": Transaction rows: the answer is not a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer.on("GET", "/transaction/user/7", HttpPeer::json(c.status, c.body));
        peer.on("GET", "/transaction/wallet/3", HttpPeer::json(c.status, c.body));
        if (!c.failure) {
            // The expected count is read from the body itself: 2 for "rows" and 0 for "empty". An
            // empty list is therefore a valid answer and no failure.
            EXPECT_EQ(ids(runTask(service.getUserTransactions(7))).size(),
                      QJsonDocument::fromJson(c.body).array().size());
            EXPECT_EQ(ids(runTask(service.getTransactionsByWallet(3))).size(),
                      QJsonDocument::fromJson(c.body).array().size());
            continue;
        }
        // The messages are compared by their beginning, because the JSON reader may add its own
        // detail after the asserted part.
        const QString user = messageOf(failureOf<AppException>(service.getUserTransactions(7)));
        EXPECT_TRUE(user.startsWith(QStringLiteral("Failed to load user transactions") + c.failure))
            << user.toStdString();
        const QString wallet = messageOf(failureOf<AppException>(service.getWalletTransactions(3)));
        EXPECT_TRUE(wallet.startsWith(QStringLiteral("Failed to load wallet transactions") + c.failure))
            << wallet.toStdString();
    }
    EXPECT_EQ(peer.lastRequest().header("Authorization"), "Bearer token-7");
    // A row that does not read is left out; the others load.
    peer.on("GET", "/transaction/user/7",
            HttpPeer::json(200, "[" + QJsonDocument(serverRow(1)).toJson() + R"(,{"id":2}])"));
    EXPECT_EQ(ids(runTask(service.getUserTransactions(7))), QList<qint64>{1});
}

// An answer of which no row reads (a field of another type, elements that are
// no rows, dates that do not parse) is a failure: the history kept in memory
// and on disk stays the last good one.
TEST_F(TransactionApiAgainstPeer, AListOfWhichNoRowReadsFailsAndKeepsTheCaches)
{
    // Row 1 is dated 2 March and row 2 is dated 1 March, so the order sent by the server is also
    // newest first and both lists start as 1, 2.
    answerUserRows(7, {serverRow(1, 2), serverRow(2, 1)});
    ASSERT_EQ(ids(runTask(service.getUserTransactions(7))), (QList<qint64>{1, 2}));
    // Keeps the raw text and not the parsed ids, so that any rewrite of the copy shows, even one
    // that holds the same rows.
    const QString disk = prefs().getString(TransactionApiService::recentCacheKey(7)).value_or(QString());
    ASSERT_FALSE(disk.isEmpty());
    // Each of these rows has one bad field: an amount given as text, a day-first date and an empty
    // date. Despite its name, textId keeps the numeric id 3.
    QJsonObject textId = serverRow(3), badDate = serverRow(4), otherDate = serverRow(5);
    textId.insert("montant", "beaucoup");
    badDate.insert("dateTransaction", "14/03/2026");
    otherDate.insert("dateTransaction", "");
    const QByteArray garbled[] = {"[null,1]", arrayOf({textId, badDate}), arrayOf({badDate, otherDate})};
    for (const QByteArray& body : garbled) {
        SCOPED_TRACE(body.constData());
        peer.on("GET", "/transaction/user/7", HttpPeer::json(200, body));
        peer.on("GET", "/transaction/wallet/3", HttpPeer::json(200, body));
        EXPECT_TRUE(messageOf(failureOf<AppException>(service.getUserTransactions(7)))
                        .startsWith(QStringLiteral("Failed to load user transactions: ")));
        EXPECT_TRUE(failureOf<AppException>(service.getWalletTransactions(3)));
        // Both memory lists are checked in every round, since a failed download must neither empty
        // them nor replace them with a partial result.
        EXPECT_EQ(ids(TransactionApiService::cachedUserTransactions(7)), (QList<qint64>{1, 2}));
        EXPECT_EQ(ids(TransactionApiService::recentUserTransactions(7)), (QList<qint64>{1, 2}));
        EXPECT_EQ(prefs().getString(TransactionApiService::recentCacheKey(7)).value_or(QString()), disk);
    }
    // One such row among good ones is left out, and the others load.
    answerUserRows(7, {serverRow(1, 2), textId, serverRow(6, 3)});
    // Row 6 is dated 3 March, a day after row 1, yet it stays second: the full list keeps the
    // server's order, and only the recent list is sorted by date.
    EXPECT_EQ(ids(runTask(service.getUserTransactions(7))), (QList<qint64>{1, 6}));
    EXPECT_EQ(ids(TransactionApiService::cachedUserTransactions(7)), (QList<qint64>{1, 6}));
}

TEST_F(TransactionApiAgainstPeer, CreateSendsCamelCaseAndTakesAny2xx)
{
    NewTransaction draft = minimal(7);
    draft.typeId = 1;
    draft.montant = 1500.5;
    // 10:30 at three hours ahead of UTC is 07:30 UTC. The request must carry the converted time,
    // 07:30:00.000Z, and not the local one with its offset.
    draft.dateTransaction = QDateTime(QDate(2026, 3, 14), QTime(10, 30), Qt::OffsetFromUTC, 3 * 3600);
    draft.walletId = 3;
    draft.categorieId = 4;
    draft.isFeeExternal = false;
    const QByteArray created = QJsonDocument(serverRow(40, 14)).toJson(QJsonDocument::Compact);
    for (const int status : {201, 200}) {
        peer.on("POST", "/transaction", HttpPeer::json(status, created));
        EXPECT_EQ(runTask(service.createTransaction(draft)).id, 40) << status;
    }
    const HttpPeer::Request request = peer.lastRequest();
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    // The whole object is compared, so a field that the draft leaves unset, such as the
    // description, must be absent from the request. isFeeExternal was set, and is sent although it
    // is false.
    const QJsonObject expected{{"userId", 7},           {"typeId", 1},
                               {"montant", 1500.5},     {"dateTransaction", "2026-03-14T07:30:00.000Z"},
                               {"walletId", 3},         {"categorieId", 4},
                               {"isFeeExternal", false}};
    EXPECT_EQ(QJsonDocument::fromJson(request.body).object(), expected);
    // The created row went to the creator's disk cache as it came.
    EXPECT_EQ(diskCache(7), QJsonArray{serverRow(40, 14)});
}

TEST_F(TransactionApiAgainstPeer, FailuresCarryTheServersMessageOrTheBody)
{
    // Shows the order in which a create picks its text: the first entry of a message list, then a
    // message string, then the error field. When those are empty, or the body is not a JSON
    // object, the raw body is the message.
    const std::pair<QByteArray, QString> creates[] = {
        {R"({"statusCode":400,"message":["typeId is invalid","montant is invalid"],"error":"Bad Request"})",
         "typeId is invalid"},
        {R"({"message":"Wallet not found"})", "Wallet not found"},
        {R"({"message":"","error":"Conflict"})", "Conflict"},
        {R"({"message":[],"error":""})", R"({"message":[],"error":""})"},
        {"plain failure", "plain failure"},
        {R"(["a"])", R"(["a"])"},
    };
    for (const auto& [body, message] : creates) {
        peer.on("POST", "/transaction", HttpPeer::json(400, body));
        EXPECT_EQ(messageOf(failureOf<AppException>(service.createTransaction(minimal(7)))), message);
    }
    // A success status with a body that does not read is no success either.
    peer.on("POST", "/transaction", HttpPeer::json(201, "{oops"));
    EXPECT_TRUE(failureOf<AppException>(service.createTransaction(minimal(7))));
    // None of the failed creates above, including the one with a success status, may leave a row
    // in the disk copy.
    EXPECT_TRUE(diskCache(7).isEmpty());

    // From here on the calls put a fixed text before the raw body, even when that body is JSON
    // with a message field. Only a create extracts the server's message and shows it without a
    // prefix.
    peer.on("PATCH", "/transaction/5", HttpPeer::json(404, R"({"message":"Transaction not found"})"));
    EXPECT_EQ(messageOf(failureOf<AppException>(service.updateTransaction(5, {{"montant", 3}}))),
              R"(Failed to update transaction: {"message":"Transaction not found"})");
    peer.on("DELETE", "/transaction/5", HttpPeer::json(403, "nope"));
    EXPECT_EQ(messageOf(failureOf<AppException>(service.deleteTransaction(5))),
              "Failed to delete transaction: nope");
    peer.on("POST", "/transaction/categories/me", HttpPeer::json(400, "bad name"));
    // The empty name is not refused on the client: the text "bad name" can only come from the
    // peer, so the request was sent.
    EXPECT_EQ(messageOf(failureOf<AppException>(service.createCustomCategory("", "expense"))),
              "Failed to create category: bad name");
    peer.on("PATCH", "/transaction/categories/me/9", HttpPeer::json(404, "gone"));
    EXPECT_EQ(messageOf(failureOf<AppException>(service.updateCustomCategory(9, "x"))),
              "Failed to update category: gone");
}

TEST_F(TransactionApiAgainstPeer, ASuccessStatusWithABodyThatDoesNotReadIsAFailure)
{
    // Four ways not to read: broken JSON, a list where an object is needed, no body at all, and an
    // object that lacks required fields.
    const std::pair<int, QByteArray> bodies[] = {
        {200, "{oops"}, {200, "[]"}, {204, ""}, {200, R"({"id":1})"}};
    for (const auto& [status, body] : bodies) {
        SCOPED_TRACE(body.constData());
        peer.on("PATCH", "/transaction/5", HttpPeer::json(status, body));
        peer.on("POST", "/transaction/categories/me", HttpPeer::json(status, body));
        peer.on("PATCH", "/transaction/categories/me/9", HttpPeer::json(status, body));
        // An update may be answered without a body, as the next test shows, so the empty body is
        // left out for it. A created or renamed category has to come back from the server, so
        // there an empty body is a failure.
        if (!body.isEmpty()) {
            EXPECT_TRUE(messageOf(failureOf<AppException>(service.updateTransaction(5, {})))
                            .startsWith("Failed to update transaction: "));
        }
        EXPECT_TRUE(messageOf(failureOf<AppException>(service.createCustomCategory("a", "expense")))
                        .startsWith("Failed to create category: "));
        EXPECT_TRUE(messageOf(failureOf<AppException>(service.updateCustomCategory(9, "a")))
                        .startsWith("Failed to update category: "));
    }
}

TEST_F(TransactionApiAgainstPeer, AnUpdateAnsweredWithoutABodyIsASuccess)
{
    for (const int status : {200, 204}) {
        peer.on("PATCH", "/transaction/5", HttpPeer::json(status, ""));
        // The result is an optional that is empty when the server sends no row back. Callers must
        // check it before they use the updated row.
        EXPECT_FALSE(runTask(service.updateTransaction(5, {{"montant", 3}})).has_value()) << status;
    }
}

TEST_F(TransactionApiAgainstPeer, UpdateDeleteAndCustomCategoriesSucceed)
{
    peer.on("PATCH", "/transaction/5", HttpPeer::json(200, QJsonDocument(serverRow(5)).toJson()));
    EXPECT_EQ(runTask(service.updateTransaction(5, {{"description", ""}}))->id, 5);
    // An empty description is sent as an empty string and not dropped, which is what lets a user
    // clear the text.
    EXPECT_EQ(QJsonDocument::fromJson(peer.lastRequest().body).object(), (QJsonObject{{"description", ""}}));
    for (const int status : {200, 204}) {
        peer.on("DELETE", "/transaction/5",
                HttpPeer::json(status, status == 204 ? "" : R"({"message":"ok"})"));
        EXPECT_NO_THROW(runTask(service.deleteTransaction(5))) << status;
    }
    const QByteArray category =
        R"({"id":500,"value":{"fr":"Café","en":"Café"},"type":"expense","status":"active","userId":7,"isGlobal":false})";
    for (const int status : {200, 201}) {
        peer.on("POST", "/transaction/categories/me", HttpPeer::json(status, category));
        EXPECT_EQ(runTask(service.createCustomCategory("Café", "expense")).id, 500);
    }
    // The request holds the name and the type and nothing else; the user is not named in the body.
    EXPECT_EQ(QJsonDocument::fromJson(peer.lastRequest().body).object(),
              (QJsonObject{{"name", "Café"}, {"type", "expense"}}));
    peer.on("PATCH", "/transaction/categories/me/500", HttpPeer::json(200, category));
    EXPECT_EQ(runTask(service.updateCustomCategory(500, "Café")).getName("fr"), "Café");
    // A rename sends the name alone, so the type of a category is not part of this call.
    EXPECT_EQ(QJsonDocument::fromJson(peer.lastRequest().body).object(), (QJsonObject{{"name", "Café"}}));
}

TEST_F(TransactionApiAgainstPeer, CategoriesFallBackToThePlainPathOnAnyOtherStatus)
{
    const QByteArray one =
        R"([{"id":1,"value":{"fr":"Alimentation","en":"Food"},"type":"expense","status":"active"}])";
    // The personal path is asked first. A 404 there is not reported to the caller but leads to a
    // second request on the plain path.
    peer.on("GET", "/transaction/categories/me", HttpPeer::json(404, "{}"));
    peer.on("GET", "/transaction/categories", HttpPeer::json(200, one));
    // The space and the ampersand test the escaping: left as they are, the ampersand would end the
    // type value and start a second query parameter. Both requests below must give back the full
    // text.
    EXPECT_EQ(runTask(service.getTransactionCategories(QStringLiteral("expense & co"))).size(), 1);
    const QList<HttpPeer::Request> requests = peer.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].query, (QMap<QString, QString>{{"type", "expense & co"}}));
    EXPECT_EQ(requests[1].path, "/transaction/categories");
    EXPECT_EQ(requests[1].query, (QMap<QString, QString>{{"type", "expense & co"}}));

    peer.clearRequests();
    // An empty list with status 200 is a real answer, so there is no fallback and exactly one
    // request is counted. Without a type, no query is sent.
    peer.on("GET", "/transaction/categories/me", HttpPeer::json(200, "[]"));
    EXPECT_TRUE(runTask(service.getTransactionCategories()).isEmpty());
    EXPECT_EQ(peer.requests().size(), 1);
    EXPECT_TRUE(peer.lastRequest().query.isEmpty());

    // With both paths failing, the caller gets one fixed message and neither status.
    peer.on("GET", "/transaction/categories/me", HttpPeer::json(500, "{}"));
    peer.on("GET", "/transaction/categories", HttpPeer::json(503, "{}"));
    EXPECT_EQ(messageOf(failureOf<AppException>(service.getTransactionCategories())),
              "Failed to load transaction categories");
    // The personal path still answers 500 here, so the bodies set on the plain path from now on
    // are the ones that get read.
    peer.on("GET", "/transaction/categories", HttpPeer::json(200, R"({"id":1})"));
    EXPECT_TRUE(messageOf(failureOf<AppException>(service.getTransactionCategories()))
                    .startsWith("Failed to load transaction categories: "));
    // A category that does not read is left out; a list of which none reads is a failure.
    peer.on("GET", "/transaction/categories", HttpPeer::json(200, R"([{"id":2},)" + one.mid(1)));
    // The opening bracket of the valid list was cut off and replaced by a bracket and a bare id,
    // which makes a list of two. The entry with only an id is skipped, leaving 1.
    EXPECT_EQ(runTask(service.getTransactionCategories()).size(), 1);
    peer.on("GET", "/transaction/categories", HttpPeer::json(200, R"([{"id":1}])"));
    EXPECT_TRUE(messageOf(failureOf<AppException>(service.getTransactionCategories()))
                    .startsWith("Failed to load transaction categories: "));
}

TEST_F(TransactionApiAgainstPeer, CategoryProvidersAskOnceWithTheirType)
{
    const QByteArray one =
        R"([{"id":1,"value":{"fr":"Alimentation","en":"Food"},"type":"expense","status":"active"}])";
    peer.on("GET", "/transaction/categories/me", HttpPeer::json(200, one));
    ProviderContainer container;
    const std::pair<const FutureProvider<QList<TransactionCategory>>*, QMap<QString, QString>> cases[] = {
        {&transactionCategoriesProvider, {}},
        {&expenseCategoriesProvider, {{"type", "expense"}}},
        {&incomeCategoriesProvider, {{"type", "income"}}},
    };
    for (const auto& [provider, query] : cases) {
        peer.clearRequests();
        // The subscription is held through both reads, so the second one meets a provider that
        // still has a listener.
        const Subscription watching = container.listen(*provider, [](const auto&, const auto&) {});
        EXPECT_EQ(runTask(container.future(*provider)).size(), 1);
        EXPECT_EQ(runTask(container.future(*provider)).size(), 1);
        // Two reads of the same provider must cost one request. The requests are cleared at the
        // top of each round, so the count covers this provider only.
        ASSERT_EQ(peer.requests().size(), 1);
        EXPECT_EQ(peer.lastRequest().query, query);
    }
}

TEST_F(TransactionApiAgainstPeer, CategoryProvidersServeTheUsersKeptListWhenTheServerCannotAnswer)
{
    const QByteArray food =
        R"([{"id":1,"value":{"fr":"Alimentation","en":"Food"},"type":"expense","status":"active"}])";
    // Each load uses a new container, so a list held by an earlier container cannot pass for one
    // that was kept outside it.
    const auto load = [](const FutureProvider<QList<TransactionCategory>>& provider) {
        ProviderContainer container;
        const Subscription watching = container.listen(provider, [](const auto&, const auto&) {});
        return runTask(container.future(provider));
    };
    peer.on("GET", "/transaction/categories/me", HttpPeer::json(200, food));
    ASSERT_EQ(load(expenseCategoriesProvider).size(), 1);

    // Offline: the kept expense list; no list was ever kept for incomes, so that one fails.
    peer.on("GET", "/transaction/categories/me", HttpPeer::json(503, "{}"));
    // Both paths have to fail: if the plain one still answered, the fallback would supply the list
    // and the kept copy would never be needed.
    peer.on("GET", "/transaction/categories", HttpPeer::json(503, "{}"));
    const QList<TransactionCategory> kept = load(expenseCategoriesProvider);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().getName("fr"), "Alimentation");
    EXPECT_TRUE(kept.first().isExpense());
    // The kept lists are separate for each type. The expense list is not offered in place of the
    // missing income list.
    EXPECT_THROW(load(incomeCategoriesProvider), AppException);

    // Another user never reads this user's list, and the sign-out wipe removes it.
    platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("8"));
    // Changing the stored user id is enough to switch the owner: user 8 has no kept list, so the
    // server's failure comes through.
    EXPECT_THROW(load(expenseCategoriesProvider), AppException);
    platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("7"));
    runTask(AuthStorageService().clearSession());
    // The id is put back after the wipe so that the lookup is again made for user 7. The failure
    // then shows that the list itself is gone, not merely that nobody is signed in.
    platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("7"));
    EXPECT_THROW(load(expenseCategoriesProvider), AppException);
}

TEST_F(TransactionApiAgainstPeer, AFullFetchKeepsTheFiftyNewestAndUnconfirmedPendingEntries)
{
    // Row i gets id 1000 + i, day 1 + i % 28 and minute i. So id 1027 is dated 28 March 08:27 and
    // id 1028 is dated 1 March 08:28, and no two rows share a time that could make the order
    // ambiguous.
    QList<QJsonObject> rows;
    for (int i = 0; i < 120; ++i)
        rows.append(serverRow(1000 + i, 1 + i % 28, i)); // dates out of order
    QJsonObject snake = serverRow(2000, 28, 900);        // the newest, in snake_case
    for (const char* key :
         {"userId", "typeId", "walletId", "dateTransaction", "dateCreation", "categorieId"}) {
        // Renames each key in place, for example dateTransaction to date_transaction: take()
        // removes the camelCase entry and its value goes back in under the new name. The row ends
        // up with no camelCase form of these keys.
        const QString camel = QLatin1String(key);
        QString snakeKey;
        for (const QChar c : camel)
            snakeKey += c.isUpper() ? u'_' + QString(c.toLower()) : QString(c);
        snake.insert(snakeKey, snake.take(camel));
    }
    rows.append(snake);
    answerUserRows(7, rows);

    const QDateTime now = QDateTime::currentDateTime();
    // Shares the amount and description of the server rows but not an exact time: the closest row,
    // id 1027, is 27 minutes later. An entry can thus be confirmed without equal dates.
    const Transaction confirmed =
        pending(-1, 100, "Taxi", QDateTime(QDate(2026, 3, 28), QTime(8, 0), Qt::UTC));
    const Transaction unconfirmed = pending(-2, 42, "Bakery", now);
    // Both entries are added before the download, because the point is what the download does to a
    // recent list that already holds pending entries.
    TransactionApiService::upsertRecentTransaction(7, confirmed);
    TransactionApiService::upsertRecentTransaction(7, unconfirmed);

    const QList<Transaction> full = runTask(service.getUserTransactions(7));
    // 120 generated rows and the snake_case one. The full list is not cut to fifty.
    ASSERT_EQ(full.size(), 121);
    EXPECT_EQ(ids(TransactionApiService::cachedUserTransactions(7)), ids(full));

    QList<QJsonObject> sorted = rows;
    // Works out the expected order from the raw rows, without the service's own parsing or
    // sorting. The date is looked up under either spelling, since one row uses snake_case.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const auto date = [](const QJsonObject& o) {
            return QDateTime::fromString(
                o.value(o.contains("dateTransaction") ? "dateTransaction" : "date_transaction").toString(),
                Qt::ISODateWithMs);
        };
        return date(a) > date(b);
    });
    QList<qint64> newest;
    QJsonArray newestRaw;
    for (int i = 0; i < 50; ++i) {
        newest.append(sorted[i].value("id").toInteger());
        newestRaw.append(sorted[i]);
    }
    EXPECT_EQ(newest.first(), 2000);
    // The pending entry dated now is the newest; the confirmed one is gone.
    EXPECT_EQ(ids(TransactionApiService::recentUserTransactions(7)), QList<qint64>{-2} + newest);
    // The disk copy holds server rows only: the same fifty in the same order, without the pending
    // entry.
    EXPECT_EQ(diskCache(7), newestRaw);
    EXPECT_TRUE(diskCache(7).first().toObject().contains("date_transaction")); // kept as sent
}

// Every screen that asks for the history while it downloads shares the one
// download: its answer, or its failure. The next ask downloads again.
TEST_F(TransactionApiAgainstPeer, CallersDuringADownloadShareIt)
{
    using Tasks = std::vector<QCoro::Task<QList<Transaction>>>;
    // A QCoro task starts running when it is created, so all the downloads are under way before
    // the first one is awaited here. Awaiting them in turn therefore does not put the requests one
    // after the other. A failure is noted as -1, so that one exception does not hide the results
    // of the other callers.
    const auto all = [](Tasks tasks) -> QCoro::Task<QList<qsizetype>> {
        QList<qsizetype> sizes;
        for (QCoro::Task<QList<Transaction>>& task : tasks) {
            try {
                sizes.append((co_await std::move(task)).size());
            } catch (const AppException&) {
                sizes.append(-1);
            }
        }
        co_return sizes;
    };
    // The replies are used one per request, and the last one goes on serving once the others are
    // spent. The 300 ms delay keeps a download open while the other callers join it.
    const QList<HttpPeer::Reply> replies = {
        {.status = 200, .body = arrayOf({serverRow(1), serverRow(2)}), .delayMs = 300},
        {.status = 500, .body = "{}", .delayMs = 300},
        {.status = 200, .body = arrayOf({serverRow(1)})},
    };
    peer.on("GET", QStringLiteral("/transaction/user/7"), replies);
    // Each caller has a service object of its own, so the shared download cannot be kept in the
    // object.
    const auto three = [&] {
        Tasks tasks;
        for (int i = 0; i < 3; ++i)
            tasks.push_back(TransactionApiService().getUserTransactions(7));
        return tasks;
    };
    EXPECT_EQ(runTask(all(three())), (QList<qsizetype>{2, 2, 2}));
    EXPECT_EQ(peer.requests().size(), 1);
    // The failure reaches all three callers, but it is not kept: the request count rises by one
    // per round, and the next ask gets a fresh answer.
    EXPECT_EQ(runTask(all(three())), (QList<qsizetype>{-1, -1, -1}));
    EXPECT_EQ(peer.requests().size(), 2);
    EXPECT_EQ(runTask(service.getUserTransactions(7)).size(), 1);
    EXPECT_EQ(peer.requests().size(), 3);
    // Another user's list is a download of its own.
    answerUserRows(8, {serverRow(5)});
    Tasks both;
    both.push_back(service.getUserTransactions(7));
    both.push_back(service.getUserTransactions(8));
    EXPECT_EQ(runTask(all(std::move(both))), (QList<qsizetype>{1, 1}));
}

TEST_F(TransactionApiAgainstPeer, AFullFetchForAnotherUserDropsTheFirstUsersLists)
{
    answerUserRows(7, {serverRow(1)});
    answerUserRows(8, {serverRow(2)});
    runTask(service.getUserTransactions(7));
    // Adds an unconfirmed entry too, since a change of user must drop the first user's pending
    // entries along with the server rows.
    TransactionApiService::upsertRecentTransaction(7, pending(-1, 5, "x", QDateTime::currentDateTime()));
    runTask(service.getUserTransactions(8));
    // The lists are absent, not empty, so a caller can tell that nothing is known about this user.
    EXPECT_FALSE(TransactionApiService::cachedUserTransactions(7));
    EXPECT_FALSE(TransactionApiService::recentUserTransactions(7));
    EXPECT_EQ(ids(TransactionApiService::recentUserTransactions(8)), QList<qint64>{2});
}

TEST_F(TransactionApiAgainstPeer, RecentListUpsertsAndTheDiskCopy)
{
    // Without any list, the disk copy becomes the recent list, newest first.
    prefs().setValue(TransactionApiService::recentCacheKey(7),
                     QString::fromUtf8(arrayOf({serverRow(1, 2), serverRow(2, 5)})));
    EXPECT_EQ(ids(TransactionApiService::loadCachedRecentTransactions(7)), (QList<qint64>{2, 1}));
    // A list already in memory wins over the disk.
    TransactionApiService::upsertRecentTransaction(7, Transaction::fromJson(serverRow(3, 9)));
    prefs().setValue(TransactionApiService::recentCacheKey(7), QString::fromUtf8(arrayOf({serverRow(9)})));
    // Row 3 was added to the list loaded before. Had the rewritten disk copy been read again, the
    // result would be row 9 alone.
    EXPECT_EQ(ids(TransactionApiService::loadCachedRecentTransactions(7)), (QList<qint64>{3, 2, 1}));
    // An unreadable or missing copy reads as nothing.
    prefs().setValue(TransactionApiService::recentCacheKey(8), QStringLiteral("{oops"));
    EXPECT_FALSE(TransactionApiService::loadCachedRecentTransactions(8));
    // A row that does not read is left out of the copy; a copy of which no row reads is none.
    prefs().setValue(TransactionApiService::recentCacheKey(8),
                     QStringLiteral(R"([{"id":1},)") + QString::fromUtf8(arrayOf({serverRow(4)})).mid(1));
    EXPECT_EQ(ids(TransactionApiService::loadCachedRecentTransactions(8)), QList<qint64>{4});
    prefs().setValue(TransactionApiService::recentCacheKey(10), QStringLiteral(R"([{"id":1}])"));
    EXPECT_FALSE(TransactionApiService::loadCachedRecentTransactions(10));
    EXPECT_FALSE(TransactionApiService::loadCachedRecentTransactions(9));

    // The server row replacing a pending entry leaves one row; without replacingId both stay.
    const Transaction local = pending(-5, 10, "Pain", QDateTime(QDate(2026, 3, 20), QTime(9, 0), Qt::UTC));
    // Dated 20 March 09:01, one minute after the pending entry at 09:00, which is why 50 stands
    // before -5 in the list below.
    Transaction saved = Transaction::fromJson(serverRow(50, 20, 61));
    TransactionApiService::upsertRecentTransaction(7, local);
    TransactionApiService::upsertRecentTransaction(7, saved);
    EXPECT_EQ(ids(TransactionApiService::recentUserTransactions(7)), (QList<qint64>{50, -5, 3, 2, 1}));
    // The changed amount shows that the next call does two things: it replaces the row that
    // already has id 50 and removes the entry named by replacingId.
    saved.montant = 11;
    TransactionApiService::upsertRecentTransaction(7, saved, -5);
    EXPECT_EQ(ids(TransactionApiService::recentUserTransactions(7)), (QList<qint64>{50, 3, 2, 1}));
    EXPECT_EQ(TransactionApiService::recentUserTransactions(7)->first().montant, 11);
}

TEST_F(TransactionApiAgainstPeer, UpsertReplacesServerRowsInTheFullList)
{
    answerUserRows(7, {serverRow(1, 1), serverRow(2, 2)});
    runTask(service.getUserTransactions(7));
    Transaction changed = Transaction::fromJson(serverRow(1, 3));
    TransactionApiService::upsertRecentTransaction(7, changed);
    TransactionApiService::upsertRecentTransaction(
        7, pending(-1, 5, "x", QDateTime(QDate(2026, 2, 1), QTime(0, 0))));
    // Row 1 was first in the server's answer. Its new version is taken out and added at the end,
    // which gives 2, 1 although it now has the later date.
    EXPECT_EQ(ids(TransactionApiService::cachedUserTransactions(7)),
              (QList<qint64>{2, 1})); // appended, no pending
    // The recent list is sorted again after each upsert: row 1 is now dated 3 March, row 2 is
    // dated 2 March and the pending entry 1 February.
    EXPECT_EQ(ids(TransactionApiService::recentUserTransactions(7)), (QList<qint64>{1, 2, -1}));
}

TEST_F(TransactionApiAgainstPeer, ForgettingAndNewAttachmentsReachMemoryAndTheSignedInUsersDisk)
{
    answerUserRows(7, {serverRow(1, 1), serverRow(2, 2)});
    runTask(service.getUserTransactions(7));
    TransactionApiService::upsertRecentTransaction(7, pending(-3, 5, "x", QDateTime::currentDateTime()));

    // A pending entry leaves memory only.
    TransactionApiService::forgetCachedTransaction(-3);
    EXPECT_EQ(ids(TransactionApiService::recentUserTransactions(7)), (QList<qint64>{2, 1}));
    // Gives queued work a chance to run, so that a wrong change to the disk copy would show in the
    // next check.
    QCoreApplication::processEvents();
    EXPECT_EQ(diskCache(7).size(), 2);

    TransactionFile file;
    file.id = 9;
    file.originalName = QStringLiteral("receipt.pdf");
    TransactionApiService::replaceCachedFiles(2, {file});
    // The disk copy is rewritten some time after replaceCachedFiles returns, so this waits for the
    // result, for at most five seconds. The memory lists need no such wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return diskCache(7).at(0).toObject().contains("files"); }, 5000));
    EXPECT_EQ(diskCache(7).at(0).toObject().value("files").toArray().at(0).toObject().value("originalName"),
              "receipt.pdf");
    // Row 2 is found at different places: index 1 in the full list, which keeps the server's order
    // 1, 2, and index 0 in the recent list and on disk, which are newest first.
    EXPECT_TRUE(TransactionApiService::cachedUserTransactions(7)->at(1).hasFiles());
    EXPECT_TRUE(TransactionApiService::recentUserTransactions(7)->at(0).hasFiles());

    // A server row leaves both lists and the disk.
    TransactionApiService::forgetCachedTransaction(2);
    EXPECT_EQ(ids(TransactionApiService::cachedUserTransactions(7)), QList<qint64>{1});
    EXPECT_EQ(ids(TransactionApiService::recentUserTransactions(7)), QList<qint64>{1});
    // Forgetting a server row also reaches the disk with a delay, while both memory lists are
    // already correct on return.
    EXPECT_TRUE(QTest::qWaitFor([&] { return diskIds(7) == QList<qint64>{1}; }, 5000));
    EXPECT_EQ(diskCache(7).size(), 1);
}

// Every path reads the disk copy with the one reader of server rows: a copy
// that it refuses is never rewritten from the part that some other parser
// could read (it would lose rows or keep what the loader refuses).
TEST_F(TransactionApiAgainstPeer, ADiskCopyThatDoesNotReadIsLeftAsItWas)
{
    const QByteArray good = QJsonDocument(serverRow(1, 1)).toJson(QJsonDocument::Compact);
    const QByteArray created = QJsonDocument(serverRow(40, 14)).toJson(QJsonDocument::Compact);
    // Every copy holds one good row next to something the reader refuses: a number too large for a
    // double, a raw tab inside a string, an unknown escape, lists nested 300 deep, or an object
    // where the list should be. Unlike a row with missing fields, which is merely skipped, these
    // make the whole copy unreadable.
    const QByteArray cases[] = {
        "[" + good + R"(,{"id":2,"montant":1e400}])",
        "[" + good + ",{\"id\":2,\"description\":\"a\tb\"}]",
        "[" + good + R"(,{"id":2,"description":"\q"}])",
        "[" + good + ",{\"id\":2,\"x\":" + QByteArray(300, '[') + QByteArray(300, ']') + "}]",
        "{\"rows\":[" + good + "]}",
    };
    TransactionFile file;
    file.id = 9;
    for (const QByteArray& stored : cases) {
        SCOPED_TRACE(stored.right(60).constData());
        const QString key = TransactionApiService::recentCacheKey(7);
        prefs().setValue(key, QString::fromUtf8(stored));
        // Read back from the store, so that the later comparison is between two values that took
        // the same way through it.
        const QString before = prefs().getString(key).value_or(QString());
        // This also holds from the second round on. The create of the round before therefore added
        // its row to no list in memory, since such a list would win over the disk and be returned
        // here.
        EXPECT_FALSE(TransactionApiService::loadCachedRecentTransactions(7).has_value());

        peer.on("POST", "/transaction", HttpPeer::json(201, created));
        // A disk copy that cannot be extended does not make the create fail: the server has saved
        // the row, and the caller gets it.
        EXPECT_EQ(runTask(service.createTransaction(minimal(7))).id, 40);
        // Both calls name id 1, the good row of each copy, so a more lenient parser would find
        // something to change and would write the copy anew.
        TransactionApiService::forgetCachedTransaction(1);
        TransactionApiService::replaceCachedFiles(1, {file});
        // The disk work of forget and replace runs after a wait for the user id.
        QTest::qWait(50);
        EXPECT_EQ(prefs().getString(key).value_or(QString()), before);
    }
    // A copy that reads takes the created row, newest first.
    prefs().setValue(TransactionApiService::recentCacheKey(7), QString::fromUtf8("[" + good + "]"));
    peer.on("POST", "/transaction", HttpPeer::json(201, created));
    runTask(service.createTransaction(minimal(7)));
    // Row 40 is dated 14 March and row 1 is dated 1 March, hence the order.
    EXPECT_EQ(diskIds(7), (QList<qint64>{40, 1}));
}

TEST_F(TransactionApiAgainstPeer, ChangesAreAnnouncedAfterTheCurrentStep)
{
    QSignalSpy spy(&TransactionApiService::historyChanges(), &TransactionHistoryChanges::changed);
    TransactionApiService::upsertRecentTransaction(7, pending(-1, 5, "x", QDateTime::currentDateTime()));
    TransactionApiService::forgetCachedTransaction(-1);
    // The signal is queued and not sent from inside the call, so a listener never runs in the
    // middle of a change. Two changes give two signals; they are not merged into one.
    EXPECT_EQ(spy.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 2);

    answerUserRows(7, {serverRow(1)});
    runTask(service.getUserTransactions(7));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 3; }, 5000));
    // A wallet list, an update or a delete change no cache.
    peer.on("GET", "/transaction/wallet/3", HttpPeer::json(200, "[]"));
    peer.on("DELETE", "/transaction/1", HttpPeer::json(200, "{}"));
    runTask(service.getWalletTransactions(3));
    runTask(service.deleteTransaction(1));
    // Lets a late signal arrive before the count is read again; without this turn the check could
    // pass too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 3);
    // The deleted row is still cached: deleteTransaction talks to the server only. Whoever deletes
    // a row must also call forgetCachedTransaction to take it out of the lists.
    EXPECT_EQ(ids(TransactionApiService::cachedUserTransactions(7)), QList<qint64>{1});
}

TEST_F(TransactionApiAgainstPeer, WorkOfAFinishedSessionWritesNoCache)
{
    HttpPeer::Reply slow = HttpPeer::json(200, arrayOf({serverRow(1)}));
    slow.delayMs = 300;
    peer.on("GET", "/transaction/user/7", slow);
    HttpPeer::Reply created = HttpPeer::json(201, QJsonDocument(serverRow(2)).toJson());
    created.delayMs = 300;
    peer.on("POST", "/transaction", created);

    // The reset comes at 100 ms and the answer at 300 ms, so the session ends while the request is
    // under way. The caller still gets its rows, but they must not be written to caches that may
    // by then belong to someone else.
    QTimer::singleShot(100, [] { SessionResets::run(); });
    EXPECT_EQ(runTask(service.getUserTransactions(7)).size(), 1);
    // A single-shot timer fires once, so the create needs its own to be interrupted in the same
    // way.
    QTimer::singleShot(100, [] { SessionResets::run(); });
    EXPECT_EQ(runTask(service.createTransaction(minimal(7))).id, 2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(TransactionApiService::cachedUserTransactions(7));
    EXPECT_FALSE(TransactionApiService::recentUserTransactions(7));
    // The key itself must be missing. An empty list on disk would already mean that the finished
    // session had written something.
    EXPECT_FALSE(prefs().contains(TransactionApiService::recentCacheKey(7)));
}

TEST_F(TransactionApiAgainstPeer, SessionResetsEmptyTheMemoryCaches)
{
    EXPECT_TRUE(SessionResets::names().contains(QStringLiteral("transaction caches")));
    answerUserRows(7, {serverRow(1)});
    runTask(service.getUserTransactions(7));
    SessionResets::run();
    EXPECT_FALSE(TransactionApiService::cachedUserTransactions(7));
    EXPECT_FALSE(TransactionApiService::recentUserTransactions(7));
    EXPECT_EQ(diskIds(7), QList<qint64>{1}); // the disk wipe is the sign-out's own step

    // A session end goes through the wipe, which runs the same resets first.
    runTask(service.getUserTransactions(7));
    // Taken while the session is live. Ending it makes this number out of date, so work that still
    // holds the number can tell that its session is over.
    const quint64 before = SessionGeneration::current();
    runTask(AuthStorageService().clearSession());
    EXPECT_FALSE(SessionGeneration::isCurrent(before));
    EXPECT_FALSE(TransactionApiService::cachedUserTransactions(7));
    EXPECT_FALSE(prefs().contains(TransactionApiService::recentCacheKey(7)));
}

// The types are kept for the whole process, so their whole story is one test.
TEST_F(TransactionApiAgainstPeer, TypesAreServedFromMemoryThenTheStoredCopyWhileRefreshing)
{
    // This copy uses snake_case keys, while the second type in the fresher list uses camelCase, so
    // both spellings are read in the course of the test.
    const QByteArray types =
        R"([{"id":1,"value":{"fr":"Dépense","en":"Expense"},"is_transfer":false,"status":"active","date_creation":"2025-01-01T00:00:00.000Z"}])";
    const QByteArray fresher =
        R"([{"id":1,"value":{"fr":"Dépense","en":"Spending"},"is_transfer":false,"status":"active","date_creation":"2025-01-01T00:00:00.000Z"},)"
        R"({"id":3,"value":{"fr":"Transfert","en":"Transfer"},"isTransfer":true,"status":"active","dateCreation":"2025-01-01T00:00:00.000Z"}])";

    // Nothing kept and a failing server: the error reaches the caller.
    peer.on("GET", "/transaction/types", HttpPeer::json(500, "{}"));
    // The failing cases have to run before a good list is met: once types are kept, they answer
    // the call and the server's errors no longer reach the caller.
    EXPECT_EQ(messageOf(failureOf<AppException>(service.getTransactionTypes())),
              "Failed to load transaction types");
    // An empty answer is returned and kept nowhere.
    peer.on("GET", "/transaction/types", HttpPeer::json(200, "[]"));
    EXPECT_TRUE(runTask(service.getTransactionTypes()).isEmpty());
    EXPECT_FALSE(prefs().contains(TransactionApiService::kTypesCacheKey));
    // An answer that is no list is an error too, and so is a list of which no type reads.
    peer.on("GET", "/transaction/types", HttpPeer::json(200, R"({"id":1,"value":{"en":"Expense"}})"));
    EXPECT_TRUE(messageOf(failureOf<AppException>(service.getTransactionTypes()))
                    .startsWith("Failed to load transaction types: "));
    peer.on("GET", "/transaction/types", HttpPeer::json(200, R"([{"id":1,"value":{"en":"Expense"}}])"));
    EXPECT_TRUE(messageOf(failureOf<AppException>(service.getTransactionTypes()))
                    .startsWith("Failed to load transaction types: "));
    peer.on("GET", "/transaction/types", HttpPeer::json(200, "[]"));
    // An unreadable stored copy is ignored.
    prefs().setValue(TransactionApiService::kTypesCacheKey, QStringLiteral(R"([{"id":1}])"));
    // The stored copy has a type with nothing but an id. It counts as no copy, so the server is
    // asked and its empty answer is returned.
    EXPECT_TRUE(runTask(service.getTransactionTypes()).isEmpty());

    // A stored copy answers at once; one request refreshes memory and disk behind it.
    prefs().setValue(TransactionApiService::kTypesCacheKey, QString::fromUtf8(types));
    HttpPeer::Reply slow = HttpPeer::json(200, fresher);
    // The delay makes sure that the first result can only be the stored copy: it says "Expense",
    // while the answer still on its way says "Spending".
    slow.delayMs = 200;
    peer.on("GET", "/transaction/types", slow);
    peer.clearRequests();
    const QList<TransactionType> stored = runTask(service.getTransactionTypes());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value.value("en"), "Expense");
    // Waits until the refresh has reached the disk, where the list is kept exactly as the server
    // sent it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return prefs().getString(TransactionApiService::kTypesCacheKey) == QString::fromUtf8(fresher);
        },
        5000));
    // Comes from memory, which the refresh has updated by now. The request count of 1 below covers
    // both calls and the refresh between them.
    const QList<TransactionType> refreshed = runTask(service.getTransactionTypes());
    ASSERT_EQ(refreshed.size(), 2);
    EXPECT_TRUE(refreshed.at(1).isTransfer);
    EXPECT_EQ(peer.requests().size(), 1);
}

namespace {
class TransactionApiAgainstServer : public testing::Test {
  protected:
    // The server is shared by the whole test process, so it is reset first to drop the rows and
    // scripts of earlier tests. The session is stored after that, as its token comes from the same
    // server.
    void SetUp() override
    {
        server.reset();
        pointAt(server.baseUrl());
        signIn(1);
        TransactionApiService::clearMemoryCaches();
    }
    // Replaces the stored session only. The caches in memory stay as they are, so a test that
    // changes user in midstream does it without the cleaning done in SetUp.
    void signIn(int userId) { storeSession(server.tokenFor(userId), QString::number(userId)); }
    NewTransaction taxi(qint64 userId) const
    {
        NewTransaction draft = minimal(userId);
        draft.typeId = 1;
        draft.montant = 1500;
        draft.dateTransaction = QDateTime::currentDateTimeUtc();
        draft.walletId = 3;
        draft.description = QStringLiteral("Taxi");
        draft.categorieId = 2;
        return draft;
    }

    const StandInServer& server = StandInServer::shared();
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    TransactionApiService service;
};
} // namespace

TEST_F(TransactionApiAgainstServer, CreateListUpdateAndDeleteTheUsersRows)
{
    const Transaction created = runTask(service.createTransaction(taxi(1)));
    EXPECT_GT(created.id, 0);
    // The draft names the category only by its id, 2. The server's answer carries the whole
    // category, so its name is known without another request.
    ASSERT_TRUE(created.categorie);
    EXPECT_EQ(created.categorie->getName("en"), "Transport");

    const QList<Transaction> rows = runTask(service.getUserTransactions(1));
    ASSERT_EQ(ids(rows), QList<qint64>{created.id});
    EXPECT_EQ(rows.first().description, "Taxi");

    // value() throws if the update is answered without a row, so such an answer would fail the
    // test here and not at a later check.
    const Transaction updated =
        runTask(service.updateTransaction(created.id, {{"description", ""}, {"montant", 900}})).value();
    EXPECT_EQ(updated.description, "");
    EXPECT_EQ(updated.montant, 900);
    runTask(service.deleteTransaction(created.id));
    EXPECT_TRUE(runTask(service.getUserTransactions(1)).isEmpty());

    // The types are kept for the whole process, so this may be a list that another test loaded;
    // hence only its presence is checked.
    const QList<TransactionType> types = runTask(service.getTransactionTypes());
    EXPECT_FALSE(types.isEmpty());
    const TransactionCategory mine =
        runTask(service.createCustomCategory(QStringLiteral("Café"), QStringLiteral("expense")));
    EXPECT_FALSE(mine.isGlobal);
    EXPECT_EQ(runTask(service.updateCustomCategory(mine.id, QStringLiteral("Thé"))).getName("fr"), "Thé");
    const QList<TransactionCategory> expenses =
        runTask(service.getTransactionCategories(QStringLiteral("expense")));
    // A category made by the user has to appear beside the global ones when the list is asked for
    // by type.
    EXPECT_TRUE(
        std::any_of(expenses.begin(), expenses.end(), [&](const auto& c) { return c.id == mine.id; }));
    for (const TransactionCategory& c : expenses)
        EXPECT_TRUE(c.isExpense());
}

TEST_F(TransactionApiAgainstServer, AnotherUsersIdsAndRowsStayOutOfReach)
{
    const Transaction mine = runTask(service.createTransaction(taxi(1)));
    // Only the session changes: the drafts and ids below still belong to user 1, so each refusal
    // comes from the server comparing the token with the owner.
    signIn(2);
    const auto foreignList = failureOf<AppException>(service.getUserTransactions(1));
    EXPECT_EQ(messageOf(foreignList), "Failed to load user transactions");
    EXPECT_EQ(messageOf(failureOf<AppException>(service.createTransaction(taxi(1)))), "Forbidden");
    // Update and delete put their own prefix before the raw body, so the server's text is looked
    // for inside the message. The create above shows it alone.
    EXPECT_TRUE(messageOf(failureOf<AppException>(service.updateTransaction(mine.id, {{"montant", 1}})))
                    .contains("Transaction not found"));
    EXPECT_TRUE(messageOf(failureOf<AppException>(service.deleteTransaction(mine.id)))
                    .contains("Transaction not found"));
    signIn(1);
    // The amount is still 1500, which proves that the refused update and the refused delete both
    // left the row untouched.
    EXPECT_EQ(runTask(service.getUserTransactions(1)).first().montant, 1500);
}

TEST_F(TransactionApiAgainstServer, OtherSuccessStatusesAreSuccessToo)
{
    // Makes the server answer creates with 200 and deletes with 204. It is an ASSERT because, if
    // the setting failed, the test would run on the usual statuses and pass without testing
    // anything.
    ASSERT_EQ(
        server
            .call("POST", QStringLiteral("/__test/transaction-statuses"), {{"create", 200}, {"delete", 204}})
            .status,
        200);
    const Transaction created = runTask(service.createTransaction(taxi(1)));
    EXPECT_GT(created.id, 0);
    EXPECT_NO_THROW(runTask(service.deleteTransaction(created.id)));
    EXPECT_TRUE(runTask(service.getUserTransactions(1)).isEmpty());
}

TEST_F(TransactionApiAgainstServer, ScriptedFailuresOfTheServer)
{
    // The body breaks off in the middle of a row, under status 200, so the failure has to come
    // from reading the list and not from the status.
    server.script(
        {{"method", "GET"}, {"path", "/transaction/user/1"}, {"status", 200}, {"body", "[{\"id\":"}});
    EXPECT_TRUE(messageOf(failureOf<AppException>(service.getUserTransactions(1)))
                    .startsWith("Failed to load user transactions: "));
    // The script served one request only. This one reaches the server's real list, which is empty
    // after the reset, and the earlier failure has no lasting effect on the service.
    EXPECT_TRUE(runTask(service.getUserTransactions(1)).isEmpty());
}
