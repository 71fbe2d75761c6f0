#include "core/models/json_reader.h"
#include "core/network/http_error.h"
#include "core/services/session_generation.h"
#include "features/goals/services/goal_api_exception.h"
#include "features/goals/services/goal_api_service.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "support/task_failure.h"

#include <QJsonArray>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// The bare 7 between the two goals is deliberate: it is not an object, so tests that expect
// exactly Voyage and Moto from this body also prove that a stray element is skipped.
const QByteArray kGoals = R"([{"id": 1, "name": "Voyage", "targetAmount": 900000, "allocated": 300000}, 7,
                              {"id": 2, "name": "Moto", "status": "achieved"}])";

// Members are built in declaration order, so the platform doubles are installed before the peer
// and the API client exist, and they are destroyed last.
class GoalApiServiceTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // The peer's address is known once the peer has been constructed, so the client is
        // directed to it here, before a test body makes its first request.
        pointAt(peer.baseUrl());
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
    }
    // Reads the raw preference instead of calling cachedGoals. An invalid QVariant therefore means
    // that nothing was written, whereas cachedGoals also gives nothing for an entry it cannot
    // read.
    QVariant cache(qint64 userId = 5) const
    {
        return platform->preferences->values.value(QStringLiteral("goals_cache_%1").arg(userId));
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer peer;
    GoalApiService api;
};

// Keeps the order of the goals, so comparing the result checks both which goals were kept and
// their sequence.
QStringList names(const QList<Goal>& goals)
{
    QStringList result;
    for (const Goal& goal : goals)
        result.append(goal.name);
    return result;
}
} // namespace

TEST_F(GoalApiServiceTest, ListsGoalsWithTheTokenAndCachesTheBody)
{
    peer.on("GET", "/goals", HttpPeer::json(200, kGoals));
    const QList<Goal> goals = runTask(api.getGoals(5));
    EXPECT_EQ(names(goals), (QStringList{"Voyage", "Moto"}));
    // The token is the one SetUp put into secure storage; the test never hands it to the client.
    EXPECT_EQ(peer.lastRequest().header("Authorization"), "Bearer tok");
    const std::optional<QList<Goal>> cached = GoalApiService::cachedGoals(5);
    ASSERT_TRUE(cached);
    // Whole goals are compared, not just names, so a field that was lost on the way through the
    // cache would show up here.
    EXPECT_EQ(*cached, goals);
    // The cache key carries the user id: what was stored for user 5 must stay invisible to user 6
    // on the same device.
    EXPECT_FALSE(GoalApiService::cachedGoals(6));
}

TEST_F(GoalApiServiceTest, AMalformedListNeverReachesTheCache)
{
    // A good list is stored first, so that the loop can tell "left untouched" from "never
    // written".
    platform->preferences->values.insert(QStringLiteral("goals_cache_5"), QString::fromUtf8(kGoals));
    // Four ways to be malformed: an object in place of the list, text that is not JSON, a list
    // without any object, and a list in which no goal is usable. The last two show that skipping
    // bad elements has a limit: when elements were sent and none survives, the read fails instead
    // of returning an empty list.
    for (const QByteArray& body :
         {QByteArray(R"({"goals": []})"), QByteArray("not json"), QByteArray("[null, 1]"),
          QByteArray(R"([{"id": "un"}, {"id": 2, "allocations": {}}])")}) {
        SCOPED_TRACE(body.toStdString());
        peer.on("GET", "/goals", HttpPeer::json(200, body));
        EXPECT_TRUE(failureOf<JsonFormatError>(api.getGoals(5)));
        // After a failed read the earlier entry must still be there, otherwise one bad answer
        // would cost the user the offline copy.
        EXPECT_EQ(names(GoalApiService::cachedGoals(5).value()), (QStringList{"Voyage", "Moto"}));
    }
    // An empty body is an empty list.
    peer.on("GET", "/goals", HttpPeer::json(200, ""));
    // The empty list is a real answer, so it replaces the two cached goals. The cache then holds a
    // list with no goals, which is different from the nullopt that stands for no usable cache.
    EXPECT_TRUE(runTask(api.getGoals(5)).isEmpty());
    EXPECT_EQ(GoalApiService::cachedGoals(5), QList<Goal>{});
}

TEST_F(GoalApiServiceTest, AnAnswerForAnEndedSessionIsNotCached)
{
    HttpPeer::Reply slow = HttpPeer::json(200, kGoals);
    // The delay holds the answer back long enough for the generation to change while the request
    // is still under way.
    slow.delayMs = 200;
    peer.on("GET", "/goals", slow);
    // A QCoro task starts running when it is called, so the request belongs to the session that
    // was current before the bump on the next line.
    auto pending = api.getGoals(5);
    SessionGeneration::bump(); // the user signed out meanwhile
    // The caller still receives both goals; the ended session stops the write to the cache, not
    // the answer itself.
    EXPECT_EQ(runTask(std::move(pending)).size(), 2);
    EXPECT_FALSE(cache().isValid());
}

TEST_F(GoalApiServiceTest, UnreadableCachesGiveNothing)
{
    // Truncated JSON, an empty string and an object where a list belongs all end in nullopt. A
    // damaged entry is treated as no cache and does not throw at the reader.
    for (const char* stored : {"{oops", "", R"({"id": 1})"}) {
        platform->preferences->values.insert(QStringLiteral("goals_cache_5"), QString::fromUtf8(stored));
        EXPECT_FALSE(GoalApiService::cachedGoals(5)) << stored;
    }
}

// A goal that cannot be used (no id above 0, a field of the wrong kind) is
// left out; the others load, from the server and from the cache.
TEST_F(GoalApiServiceTest, AnOddGoalIsLeftOutAndTheOthersLoad)
{
    // In turn: id zero, negative id, no id, allocations that are an object instead of a list, and
    // a null element.
    const char* odd[] = {R"({"id": 0, "name": "Zéro"})", R"({"id": -4, "name": "Moins"})",
                         R"({"name": "Sans id"})", R"({"id": 3, "allocations": {}})", "null"};
    for (const char* goal : odd) {
        SCOPED_TRACE(goal);
        // The odd goal sits between two good ones, so a parser that stopped at the first problem
        // would lose Moto and fail the test.
        const QByteArray body =
            QByteArray(R"([{"id": 1, "name": "Voyage"}, )") + goal + R"(, {"id": 2, "name": "Moto"}])";
        peer.on("GET", "/goals", HttpPeer::json(200, body));
        EXPECT_EQ(names(runTask(api.getGoals(5))), (QStringList{"Voyage", "Moto"}));
        // Reading the cache applies the same filter, so the offline list matches the one the
        // server read gave.
        EXPECT_EQ(names(GoalApiService::cachedGoals(5).value()), (QStringList{"Voyage", "Moto"}));
    }
}

TEST_F(GoalApiServiceTest, RefusalsWithAGoalCodeBecomeGoalErrors)
{
    struct Case {
        int status;
        const char* body;
        const char* code; // null: the HTTP client's own error
    };
    // The message may be a string or a list, and for a list the first entry gives the code.
    // GOAL_SOMETHING_NEW shows that a code needs no entry in a known list to be recognised. The
    // other rows stay HttpError: a message that is ordinary text, an empty list, a body that is an
    // array instead of an object, and a body that is not JSON.
    const Case cases[] = {
        {400, R"({"message": ["GOAL_RELEASE_TOO_MUCH", "other"]})", "GOAL_RELEASE_TOO_MUCH"},
        {400, R"({"message": "GOAL_RELEASE_TOO_MUCH"})", "GOAL_RELEASE_TOO_MUCH"},
        {409, R"({"message": "GOAL_SOMETHING_NEW"})", "GOAL_SOMETHING_NEW"},
        {400, R"({"message": ["amount must be a number"]})", nullptr},
        {400, R"({"message": []})", nullptr},
        {400, R"(["GOAL_NOT_ACTIVE"])", nullptr},
        {500, "GOAL_NOT_ACTIVE", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        peer.on("POST", "/goals/4/allocations", HttpPeer::json(c.status, c.body));
        // The same call is expected to fail with a different exception type, so the type is part
        // of the check: a goal code must not surface as a plain HTTP error, nor the reverse.
        if (c.code) {
            const auto error = failureOf<GoalApiException>(api.allocate(4, 2, -100));
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code(), c.code);
        } else {
            const auto error = failureOf<HttpError>(api.allocate(4, 2, -100));
            ASSERT_TRUE(error);
            EXPECT_EQ(error->statusCode(), c.status);
        }
    }
}

TEST_F(GoalApiServiceTest, RequestBodiesKeepTheirKeyOrderAndOmitWhatIsNotGiven)
{
    // The replies only need to be a goal the client can parse; what matters in this test is the
    // request body the peer recorded.
    const QByteArray goal = R"({"id": 9, "name": "Moto"})";
    peer.on("POST", "/goals", HttpPeer::json(201, goal));
    peer.on("PATCH", "/goals/9", HttpPeer::json(200, goal));
    peer.on("POST", "/goals/9/allocations", HttpPeer::json(201, goal));

    // Bodies are compared as bytes, which pins key order and number format: 150000 goes out as
    // 150000.0 and the date as ISO text. The null note leaves no key behind when a goal is
    // created.
    runTask(api.createGoal({.name = "Moto",
                            .icon = "moto",
                            .kind = GoalKind::Purchase,
                            .targetAmount = 150000,
                            .devise = "MGA",
                            .deadline = QDate(2027, 3, 5),
                            .note = QString()}));
    EXPECT_EQ(
        peer.lastRequest().body,
        R"({"name":"Moto","icon":"moto","kind":"purchase","targetAmount":150000.0,"devise":"MGA","deadline":"2027-03-05"})");
    EXPECT_EQ(peer.lastRequest().header("Content-Type"), "application/json");

    // Without a kind the body says "other", and without a deadline the key is missing. The quotes
    // in the name are escaped, while accented letters travel as plain UTF-8.
    runTask(api.createGoal({.name = "Dîner \"chic\"",
                            .icon = "party",
                            .targetAmount = 99.5,
                            .devise = "EUR",
                            .note = QStringLiteral("à deux")}));
    EXPECT_EQ(
        peer.lastRequest().body,
        QStringLiteral(
            R"({"name":"Dîner \"chic\"","icon":"party","kind":"other","targetAmount":99.5,"devise":"EUR","note":"à deux"})")
            .toUtf8());

    // clearDeadline wins over a deadline given in the same update and sends an explicit null.
    // Unlike in a creation, a note that is given but null is sent as "", because in an update a
    // missing key has to mean "leave this alone".
    EXPECT_EQ(
        runTask(api.updateGoal(9, {.deadline = QDate(2027, 1, 1), .clearDeadline = true, .note = QString()}))
            .id,
        9);
    EXPECT_EQ(peer.lastRequest().body, R"({"deadline":null,"note":""})");
    // Year 987 is padded to 0987, since an ISO date needs four digits for the year.
    runTask(api.updateGoal(
        9, {.name = "M", .targetAmount = 1, .deadline = QDate(987, 6, 7), .status = GoalStatus::Archived}));
    EXPECT_EQ(peer.lastRequest().body,
              R"({"name":"M","targetAmount":1.0,"deadline":"0987-06-07","status":"archived"})");
    // An update with no field set is still sent, as an empty object.
    runTask(api.updateGoal(9, {}));
    EXPECT_EQ(peer.lastRequest().body, "{}");

    // A null note is dropped from an allocation, as in a creation. The sign of the amount is kept:
    // a negative amount releases money.
    runTask(api.allocate(9, 3, -2500, QString()));
    EXPECT_EQ(peer.lastRequest().body, R"({"walletId":3,"amount":-2500.0})");
    // 0.1 must be written in its short form, not as a long binary expansion such as
    // 0.1000000000000000055.
    runTask(api.allocate(9, 3, 0.1, QStringLiteral("prime")));
    EXPECT_EQ(peer.lastRequest().body, R"({"walletId":3,"amount":0.1,"note":"prime"})");

    // The recorded requests are cleared so that the check below can prove that NaN, which JSON
    // cannot express, is refused before anything is sent.
    peer.clearRequests();
    EXPECT_TRUE(failureOf<AppException>(api.allocate(9, 3, std::nan(""))));
    EXPECT_TRUE(peer.requests().isEmpty());
}

TEST_F(GoalApiServiceTest, DeletesSucceedOnAny2xxAndFailOtherwise)
{
    // The three replies are served in order, one per call. The first has a body that is not JSON,
    // so a delete must judge success by the status alone and not parse what came back.
    peer.on("DELETE", "/goals/3",
            {HttpPeer::json(200, "not even json"), HttpPeer::json(204, ""),
             HttpPeer::json(404, R"({"message": "Goal not found"})")});
    runTask(api.deleteGoal(3));
    runTask(api.deleteGoal(3));
    // The message here is ordinary text and not a goal code, so the failure arrives as HttpError
    // with its status.
    const auto missing = failureOf<HttpError>(api.deleteGoal(3));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->statusCode(), 404);
}

TEST_F(GoalApiServiceTest, ReadsThatNeedAnObjectOrAListRefuseOtherShapes)
{
    // The first answer has the wrong outer shape and is refused. The second is an object whose
    // number is written as text, and that is accepted: "5" is read as 5.
    peer.on("GET", "/goals/3/plan",
            {HttpPeer::json(200, "[]"), HttpPeer::json(200, R"({"remaining": "5"})")});
    // The mirror case: a list is required, so an object is refused. In the second answer the
    // amount -5 makes the movement a release.
    peer.on("GET", "/goals/3/movements",
            {HttpPeer::json(200, "{}"), HttpPeer::json(200, R"([{"amount": -5}])")});
    peer.on("GET", "/goals/wallets/availability",
            HttpPeer::json(200, R"([{"walletId": 2, "available": 10}])"));
    EXPECT_TRUE(failureOf<JsonFormatError>(api.getPlan(3)));
    EXPECT_EQ(runTask(api.getPlan(3)).remaining, 5);
    EXPECT_TRUE(failureOf<JsonFormatError>(api.getMovements(3)));
    EXPECT_FALSE(runTask(api.getMovements(3)).first().isReservation());
    EXPECT_EQ(runTask(api.getAvailability()).first().walletId, 2);
    // A 201 alone does not make a creation succeed; the client has to return a goal, and null
    // cannot be read as one.
    HttpPeer::Reply created = HttpPeer::json(201, "null");
    peer.on("POST", "/goals", created);
    EXPECT_TRUE(failureOf<JsonFormatError>(api.createGoal({.name = "x", .icon = "flag", .devise = "MGA"})));
}

// Against the stand-in server: the flow a user goes through, and its refusals.
TEST(GoalApiServiceFlow, CreatesReservesReleasesAndIsRefusedLikeTheServer)
{
    auto platform = TestPlatform::install();
    const StandInServer& server = StandInServer::shared();
    // The server is shared between tests, so goals and wallets from an earlier one would change
    // the amounts expected below.
    server.reset();
    pointAt(server.baseUrl());
    platform->secureStorage->values.insert(QStringLiteral("access_token"), server.tokenFor(1));
    GoalApiService api;

    const Goal trip = runTask(api.createGoal({.name = " Voyage ",
                                              .icon = "travel",
                                              .kind = GoalKind::Project,
                                              .targetAmount = 300000,
                                              .devise = "MGA",
                                              .deadline = QDate(2030, 6, 1)}));
    // The name was sent with spaces on both sides and comes back trimmed.
    EXPECT_EQ(trip.name, "Voyage");
    EXPECT_EQ(trip.deadline, QDate(2030, 6, 1));

    Goal after = runTask(api.allocate(trip.id, 1, 100000, QStringLiteral("premier")));
    EXPECT_EQ(after.allocated, 100000);
    // 100000 reserved of a 300000 target is one third.
    EXPECT_DOUBLE_EQ(after.progress, 1.0 / 3.0);
    ASSERT_EQ(after.heldAllocations().size(), 1);
    EXPECT_EQ(after.heldAllocations().first().walletName, "Espèces");

    // Runs a call that should be refused and gives its goal code. If no GoalApiException comes out
    // the result is an empty string, so the comparison fails with a readable difference instead of
    // reading a missing error.
    const auto codeOf = [&](QCoro::Task<Goal>&& task) {
        const auto error = failureOf<GoalApiException>(std::move(task));
        return error ? error->code() : QString();
    };
    // The wallet is created by calling the server directly, as the user of the token. It holds
    // euros while the goal is in MGA, which sets up the currency refusal.
    const ServerReply euros = server.call(
        "POST", QStringLiteral("/wallet"),
        {{"type", 3}, {"name", "Compte EUR"}, {"devise", "EUR"}, {"montant", 800}}, server.tokenFor(1));
    ASSERT_EQ(euros.status, 201);
    EXPECT_EQ(codeOf(api.allocate(trip.id, euros.json()[QStringLiteral("id")].toInt(), 10)),
              "GOAL_CURRENCY_MISMATCH");
    // Both limits are tried one unit too far. Wallet 1 has 50000 left after the 100000 reserved
    // above, so 50001 is refused; the goal holds 100000 from it, so releasing 100001 is refused
    // too.
    EXPECT_EQ(codeOf(api.allocate(trip.id, 1, 50001)), "GOAL_INSUFFICIENT_AVAILABLE");
    EXPECT_EQ(codeOf(api.allocate(trip.id, 1, -100001)), "GOAL_RELEASE_TOO_MUCH");

    const QList<WalletAvailability> free = runTask(api.getAvailability());
    ASSERT_FALSE(free.isEmpty());
    // Still 50000: the refused calls moved no money.
    EXPECT_EQ(free.first().available, 50000);

    // A release of 40000 from the 100000 held leaves 60000.
    after = runTask(api.allocate(trip.id, 1, -40000));
    EXPECT_EQ(after.allocated, 60000);
    const QList<GoalMovement> movements = runTask(api.getMovements(trip.id));
    // One reservation and one release. The refused attempts leave no movement, and the newest
    // comes first, so the release is at the front and the noted reservation at the end.
    ASSERT_EQ(movements.size(), 2);
    EXPECT_FALSE(movements.first().isReservation());
    EXPECT_EQ(movements.last().note, QStringLiteral("premier"));
    // 300000 targeted less 60000 held leaves 240000.
    EXPECT_EQ(runTask(api.getPlan(trip.id)).remaining, 240000);

    EXPECT_EQ(runTask(api.updateGoal(trip.id, {.status = GoalStatus::Archived})).status,
              GoalStatus::Archived);
    // The wallet has far more than 10 free by now, so the refusal comes from the archived status
    // and not from the amount.
    EXPECT_EQ(codeOf(api.allocate(trip.id, 1, 10)), "GOAL_NOT_ACTIVE");
    // An archived goal still accepts edits; here its deadline is removed.
    EXPECT_FALSE(runTask(api.updateGoal(trip.id, {.clearDeadline = true})).deadline);

    // Another user sees none of it and cannot touch it.
    platform->secureStorage->values.insert(QStringLiteral("access_token"), server.tokenFor(2));
    EXPECT_TRUE(runTask(api.getGoals(2)).isEmpty());
    // Someone else's goal answers 404, the same as a goal that does not exist, so the reply does
    // not reveal that the id is in use.
    const auto foreign = failureOf<HttpError>(api.deleteGoal(trip.id));
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->statusCode(), 404);

    // The owner's token is put back before the delete, which also shows that the attempt by user 2
    // left the goal in place.
    platform->secureStorage->values.insert(QStringLiteral("access_token"), server.tokenFor(1));
    runTask(api.deleteGoal(trip.id));
    EXPECT_TRUE(runTask(api.getGoals(1)).isEmpty());
}

TEST(GoalApiServiceFlow, TheStandInTakesTheUserFromTheTokenAndScriptsAnswers)
{
    const StandInServer& server = StandInServer::shared();
    server.reset();
    const QString token = server.tokenFor(1);
    // No token gives 401. A valid token combined with another user's id gives 403, whether the id
    // is in the query, as in the next call, or in the body, as in the one after.
    EXPECT_EQ(server.call("GET", QStringLiteral("/goals")).status, 401);
    EXPECT_EQ(server.call("GET", QStringLiteral("/goals?userId=2"), {}, token).status, 403);
    EXPECT_EQ(server
                  .call("POST", QStringLiteral("/goals"),
                        {{"userId", 2},
                         {"name", "x"},
                         {"icon", "flag"},
                         {"kind", "other"},
                         {"targetAmount", 5},
                         {"devise", "MGA"}},
                        token)
                  .status,
              403);
    // The token is valid here but required fields are missing, so the answer is 400.
    EXPECT_EQ(server.call("POST", QStringLiteral("/goals"), {{"name", "x"}}, token).status, 400);

    // A scripted answer is used once. The first GET receives it byte for byte, and the second
    // reaches the real goal list again, which is empty because the refused creations stored
    // nothing.
    server.script({{"method", "GET"}, {"path", "/goals"}, {"status", 200}, {"body", R"({"not": "a list"})"}});
    EXPECT_EQ(server.call("GET", QStringLiteral("/goals"), {}, token).body,
              QByteArray(R"({"not": "a list"})"));
    EXPECT_EQ(server.call("GET", QStringLiteral("/goals"), {}, token).json().array().size(), 0);
}
