#include "core/models/json_reader.h"
#include "core/network/api_service.h"
#include "core/network/http_error.h"
#include "core/services/session_generation.h"
#include "core/utils/app_exception.h"
#include "features/budget/services/budget_api_service.h"
#include "support/budget_samples.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "support/task_failure.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The suffix is the user id, so the cache of user 2 would lie under budget_status_cache_2.
const QString kCacheOf1 = QStringLiteral("budget_status_cache_1");

// To be called once SetUp has set the base URL. Two calls in one test share no service object;
// what passes between them is what the doubles and the server hold.
BudgetApiService service()
{
    return BudgetApiService(ApiService().client());
}

// The wallet id goes into both the single field and the list, so the two agree. The default wallet
// 3 and category 1 are the ones the expense posted below uses.
CreateBudgetDto food(qint64 walletId = 3)
{
    CreateBudgetDto dto;
    dto.name = QStringLiteral("Courses");
    dto.walletId = walletId;
    dto.walletIds = {walletId};
    dto.categoryId = 1;
    dto.montant = 1000;
    // Three days either side of today keep the budget running whatever day the suite runs, so an
    // expense dated now falls inside it, even when a zone difference or midnight shifts the date
    // by one.
    const QDate today = QDate::currentDate();
    dto.dateDebut = today.addDays(-3);
    dto.dateFin = today.addDays(3);
    return dto;
}

class BudgetsAgainstServer : public testing::Test {
  protected:
    void SetUp() override
    {
        server.reset();
        pointAt(server.baseUrl());
        signIn(1);
    }
    // A second call switches the session: the token and the stored user id change together, while
    // the budgets already on the server stay. That is how a test becomes another user halfway.
    void signIn(int userId)
    {
        token = server.tokenFor(userId);
        storeSession(token, QString::number(userId));
    }

    const StandInServer& server = StandInServer::shared();
    // Installed while the fixture is constructed, hence before SetUp stores the session in it.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    QString token;
};

// Runs against scripted answers, for bodies, delays and statuses that a working server would not
// send. A request can be checked afterwards through lastRequest.
class BudgetsAgainstPeer : public testing::Test {
  protected:
    void SetUp() override
    {
        pointAt(peer.baseUrl());
        // Any text will do as a token here, since the peer answers by method and path; the cache
        // test checks that it arrives as "Bearer tok".
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
        platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("1"));
    }
    // A missing key reads as an empty text, so a test that must prove absence asks the preferences
    // with contains instead.
    QString cache(const QString& key = kCacheOf1) const
    {
        return platform->preferences->values.value(key).toString();
    }
    // Gives the budgets ids 1 to count. Equal counts give equal bytes, which the comparison with
    // the cached text relies on.
    static QByteArray statuses(int count)
    {
        QJsonArray array;
        for (int i = 1; i <= count; ++i)
            array.append(BudgetSamples::status(BudgetSamples::budget({{"id", i}})));
        return BudgetSamples::text(array);
    }

    HttpPeer peer;
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};
} // namespace

TEST_F(BudgetsAgainstServer, CreateCountChangeAndDelete)
{
    BudgetApiService api = service();
    const Budget created = runTask(api.createBudget(food()));
    EXPECT_GT(created.id, 0);
    // The wallet is named both alone and in the list, yet it is tracked once.
    EXPECT_EQ(created.trackedWalletIds(), QList<qint64>{3});
    EXPECT_EQ(created.category->value.value("en"), "Food");

    // Posted straight to the server, not through the budget client, so the figures read next come
    // from the server's own counting.
    const QJsonObject expense{
        {"userId", 1},      {"typeId", 1},
        {"montant", 150},   {"walletId", 3},
        {"categorieId", 1}, {"dateTransaction", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}};
    ASSERT_EQ(server.call("POST", QStringLiteral("/transaction"), expense, token).status, 201);

    const QList<BudgetStatus> statuses = runTask(api.getBudgetStatus());
    ASSERT_EQ(statuses.size(), 1);
    // 1000 less the expense of 150 leaves 850, and 150 of 1000 is 15 %.
    EXPECT_EQ(statuses.first().montantRestant, 850);
    EXPECT_EQ(statuses.first().pourcentageUtilise, 15);
    // The request for active budgets has just filled the cache of user 1; reading it back must
    // give the same list as the network answer.
    EXPECT_EQ(BudgetApiService::cachedBudgetStatus(1), statuses);

    const BudgetTransactions rows = runTask(api.getBudgetTransactions(created.id));
    EXPECT_EQ(rows.total, 150);
    ASSERT_EQ(rows.transactions.size(), 1);
    EXPECT_EQ(rows.transactions.first().montant, 150);

    // The update sends a complete budget, so it starts from the same one and changes the amount
    // alone.
    CreateBudgetDto bigger = food();
    bigger.montant = 2000;
    EXPECT_EQ(runTask(api.updateBudget(QString::number(created.id), bigger)).montant, 2000);
    // Recounting the spending must leave the new amount as it is.
    runTask(api.updateBudgetTracking());
    EXPECT_EQ(runTask(api.getBudgets()).first().montant, 2000);

    runTask(api.deleteBudget(QString::number(created.id)));
    EXPECT_TRUE(runTask(api.getBudgets()).isEmpty());
}

TEST_F(BudgetsAgainstServer, AnotherUsersBudgetIsNotFoundAndForeignIdsAreRefused)
{
    const Budget mine = runTask(service().createBudget(food()));
    // From here on token belongs to user 2, and the service built next works in that session; mine
    // still belongs to user 1.
    signIn(2);
    BudgetApiService other = service();
    EXPECT_TRUE(runTask(other.getBudgets()).isEmpty());
    // The two refusals surface differently: the transactions call lets the HttpError with its
    // status through, while deletion turns it into an AppException with a French prefix.
    const auto missing = failureOf<HttpError>(other.getBudgetTransactions(mine.id));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->statusCode(), 404);
    const auto refused = failureOf<AppException>(other.deleteBudget(QString::number(mine.id)));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->message().startsWith("Erreur lors de la suppression du budget: "));
    // User 2's token beside user 1's id gives 403; the next call carries no token at all and gives
    // 401.
    EXPECT_EQ(server.call("GET", QStringLiteral("/budget/status?userId=1"), {}, token).status, 403);
    EXPECT_EQ(server.call("GET", QStringLiteral("/budget")).status, 401);
}

TEST_F(BudgetsAgainstServer, AScriptedFailureCarriesTheFrenchPrefix)
{
    // Replaces the server's answer to the creation by a 500. The list read at the end is answered
    // normally, and its being empty shows that the failed creation stored nothing.
    server.script({{"method", "POST"}, {"path", "/budget"}, {"status", 500}, {"body", "{}"}});
    const auto failure = failureOf<AppException>(service().createBudget(food()));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->message().startsWith("Erreur lors de la création du budget: "));
    EXPECT_TRUE(runTask(service().getBudgets()).isEmpty());
}

TEST_F(BudgetsAgainstPeer, OnlyActiveStatusRequestsWriteTheCache)
{
    // The same answer serves both requests of this test, so only the includeExpired argument can
    // explain the difference in caching.
    peer.on("GET", "/budget/status", HttpPeer::json(200, statuses(2)));
    EXPECT_EQ(runTask(service().getBudgetStatus(true)).size(), 2);
    EXPECT_EQ(peer.lastRequest().query.value("includeExpired"), "true");
    // A list with expired budgets must not take the place of the active ones that the cache stands
    // for.
    EXPECT_FALSE(platform->preferences->values.contains(kCacheOf1));

    EXPECT_EQ(runTask(service().getBudgetStatus()).size(), 2);
    EXPECT_EQ(peer.lastRequest().query.value("includeExpired"), "false");
    EXPECT_EQ(peer.lastRequest().header("Authorization"), "Bearer tok");
    // The answer as sent, not the client's rewriting of it.
    EXPECT_EQ(cache().toUtf8(), statuses(2));
    EXPECT_EQ(BudgetApiService::cachedBudgetStatus(1)->size(), 2);
}

TEST_F(BudgetsAgainstPeer, AnAnswerThatDoesNotReadFailsAndKeepsThePreviousCache)
{
    // An empty list is a valid cache entry and differs from a missing one, so the last check tells
    // "kept" from "removed".
    platform->preferences->values.insert(kCacheOf1, QStringLiteral("[]"));
    // The first answer is valid JSON but an object where a list is due; the second does not parse
    // at all.
    const QByteArray answers[] = {R"({"data": []})", "not json"};
    for (const QByteArray& answer : answers) {
        SCOPED_TRACE(answer.toStdString());
        peer.on("GET", "/budget/status", HttpPeer::json(200, answer));
        const auto failure = failureOf<AppException>(service().getBudgetStatus());
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->message().startsWith("Erreur lors de la récupération du statut des budgets: "));
        EXPECT_EQ(cache(), "[]");
    }
}

// A budget that cannot be used (ending before it starts, an unknown period)
// is left out; the others load, from the server and from the cache.
TEST_F(BudgetsAgainstPeer, AnOddBudgetIsLeftOutAndTheOthersLoad)
{
    // The last two are not even shaped like a status: one holds a number as its budget, the other
    // is a number itself.
    const QJsonValue odd[] = {
        BudgetSamples::status(BudgetSamples::budget(
            {{"id", 9}, {"dateDebut", "2026-03-31T00:00:00.000Z"}, {"dateFin", "2026-03-01T00:00:00.000Z"}})),
        BudgetSamples::status(BudgetSamples::budget({{"id", 9}, {"periode", "daily"}})),
        QJsonObject{{"budget", 1}},
        7,
    };
    for (const QJsonValue& element : odd) {
        SCOPED_TRACE(QJsonDocument(QJsonArray{element}).toJson().toStdString());
        QJsonArray list = QJsonDocument::fromJson(statuses(2)).array();
        // Placed between budgets 1 and 2, so that reading which stopped at the odd element would
        // lose budget 2 and fail the id check.
        list.insert(1, element);
        peer.on("GET", "/budget/status", HttpPeer::json(200, BudgetSamples::text(list)));
        QList<qint64> ids;
        for (const BudgetStatus& status : runTask(service().getBudgetStatus()))
            ids.append(status.budget.id);
        EXPECT_EQ(ids, (QList<qint64>{1, 2}));
        // The cache keeps the answer as sent, three elements here, so reading it has to drop the
        // odd one again.
        EXPECT_EQ(BudgetApiService::cachedBudgetStatus(1)->size(), 2);

        QJsonArray budgets;
        // The plain budget route sends budgets without the status around them, so each status is
        // unwrapped: {"budget": 1} becomes 1, and 7 stays 7.
        for (const QJsonValue& status : list)
            budgets.append(status.isObject() ? status.toObject().value("budget") : status);
        peer.on("GET", "/budget", HttpPeer::json(200, BudgetSamples::text(budgets)));
        EXPECT_EQ(runTask(service().getBudgets()).size(), 2);
    }
}

TEST_F(BudgetsAgainstPeer, TheCacheGoesToTheUserWhoAskedAndNotIntoAnotherSession)
{
    HttpPeer::Reply slow = HttpPeer::json(200, statuses(1));
    // Keeps the request under way for 300 ms, so that the timers set at 50 ms fire between the
    // question and the answer.
    slow.delayMs = 300;
    peer.on("GET", "/budget/status", slow);

    // Another user id stored meanwhile does not take the answer.
    QTimer::singleShot(50, [this] { platform->secureStorage->values.insert("user_id", "2"); });
    EXPECT_EQ(runTask(service().getBudgetStatus()).size(), 1);
    // The key comes from the user id stored when the request began, 1, and not from the 2 found
    // there when the answer arrives.
    EXPECT_FALSE(cache().isEmpty());
    EXPECT_FALSE(platform->preferences->values.contains("budget_status_cache_2"));

    // A session that ended meanwhile gets nothing written.
    platform->preferences->values.clear();
    // The stored user is still 2 at this point, so the check below is that the preferences are
    // empty, not just that one key is absent.
    QTimer::singleShot(50, [] { SessionGeneration::bump(); });
    EXPECT_EQ(runTask(service().getBudgetStatus()).size(), 1);
    EXPECT_TRUE(platform->preferences->values.isEmpty());

    // Without a stored user the list still comes, and nothing is written.
    platform->secureStorage->values.remove("user_id");
    EXPECT_EQ(runTask(service().getBudgetStatus()).size(), 1);
    EXPECT_TRUE(platform->preferences->values.isEmpty());
}

TEST_F(BudgetsAgainstPeer, AnUnreadableCacheGivesNothing)
{
    // The first entry does not parse; the second parses but is not a list.
    const QString entries[] = {"{not json", R"({"budget": 1})"};
    for (const QString& entry : entries) {
        SCOPED_TRACE(entry.toStdString());
        platform->preferences->values.insert(kCacheOf1, entry);
        EXPECT_EQ(BudgetApiService::cachedBudgetStatus(1), std::nullopt);
    }
    // No entry was written for user 7. Absence gives nullopt too, which a caller can tell from a
    // valid cache holding no budgets.
    EXPECT_EQ(BudgetApiService::cachedBudgetStatus(7), std::nullopt);
}

TEST_F(BudgetsAgainstPeer, IdsArePathSegmentsAndTheTransactionsErrorIsTheClientsOwn)
{
    // A 204 has no body, so deletion must succeed without trying to read one.
    peer.on("DELETE", "/budget/15", HttpPeer::json(204, ""));
    runTask(service().deleteBudget(QStringLiteral("15")));
    EXPECT_EQ(peer.lastRequest().target, "/budget/15");

    peer.on("PATCH", "/budget/1/x", HttpPeer::json(200, BudgetSamples::text({BudgetSamples::budget()})));
    EXPECT_TRUE(failureOf<AppException>(service().updateBudget(QStringLiteral("1/x"), food())));
    // The slash is sent as %2F, which keeps the id one segment; sent as it is, 1/x would address a
    // different path.
    EXPECT_EQ(peer.lastRequest().target, "/budget/1%2Fx");

    peer.on("GET", "/budget/9/transactions", HttpPeer::json(500, R"({"message":"boom"})"));
    const auto failure = failureOf<HttpError>(service().getBudgetTransactions(9));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 500);
    // No French prefix is put before the message, unlike the failures of creation, deletion and
    // status requests.
    EXPECT_FALSE(failure->message().startsWith("Erreur"));
}
