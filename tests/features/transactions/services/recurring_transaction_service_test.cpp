#include "core/network/http_error.h"
#include "core/providers/provider_container.h"
#include "features/transactions/providers/recurring_transaction_providers.h"
#include "features/transactions/services/recurring_transaction_service.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "support/task_failure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
// Fixed zone at UTC+3, so the expected "08:30", "+03:00" and run dates do not depend on the
// machine running the tests.
const QTimeZone kTana("Indian/Antananarivo");

RecurrenceConfig monthlyOn(int day)
{
    RecurrenceConfig rule;
    rule.frequency = RecurrenceFrequency::monthly;
    rule.dayOfMonth = day;
    return rule;
}

// Fixture for tests that need a server which remembers rules between calls. The server is shared
// by the whole process, so SetUp resets it first; otherwise a rule left by one test would break
// the list sizes expected in the next. User 1 is signed in by default.
class RecurringAgainstServer : public testing::Test {
  protected:
    void SetUp() override
    {
        server.reset();
        pointAt(server.baseUrl());
        signIn(1);
    }
    // Replaces the stored session, so a test can switch user midway and keep the same service
    // object.
    void signIn(int userId) { storeSession(server.tokenFor(userId), QString::number(userId)); }

    const StandInServer& server = StandInServer::shared();
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    const QDateTime start{QDate(2025, 4, 10), QTime(8, 30), kTana};
};

// Fixture for tests about the wire format. Each test gets its own peer, and the token is put
// straight into secure storage under a known value so that the Authorization header can be
// compared literally.
class RecurringAgainstPeer : public testing::Test {
  protected:
    void SetUp() override
    {
        pointAt(peer.baseUrl());
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("token-1"));
    }
    QJsonObject lastBody() const { return QJsonDocument::fromJson(peer.lastRequest().body).object(); }

    HttpPeer peer;
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
};

// Canned reply whose content need not match the request: tests send monthly or weekly rules and
// get this "once" rule back, so they check the id, 8, and not the schedule.
const char* kRuleJson = R"({"id": 8, "montant": 1500, "typeId": 1, "walletId": 3, "frequency": "once",
    "time": "08:30", "timezone": "+03:00", "startDate": "2025-04-10T00:00:00.000Z", "status": "active"})";
} // namespace

TEST_F(RecurringAgainstServer, CreateListChangePauseResumeAndDelete)
{
    RecurringTransactionService service;
    const RecurringTransaction created = runTask(service.create(QStringLiteral("Loyer"), monthlyOn(31), start,
                                                                1, 3, 250000, {.categorieId = 3}))
                                             .value();
    EXPECT_GT(created.id, 0);
    EXPECT_EQ(created.description, "Loyer");
    EXPECT_EQ(created.categorieId, 3);
    EXPECT_EQ(created.startDate, QDate(2025, 4, 10));
    EXPECT_EQ(created.recurrence().dayOfMonth, 31);
    EXPECT_EQ(created.kind(), "expense");
    ASSERT_TRUE(created.nextRunAt);
    // Day 31 does not exist in April, so the run falls on the last day of the month: a start on 10
    // April at 08:30 gives 30 April at 08:30.
    EXPECT_EQ(created.nextRunAt->toTimeZone(kTana), QDateTime(QDate(2025, 4, 30), QTime(8, 30), kTana));

    QList<RecurringTransaction> all = runTask(service.getAll());
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().id, created.id);

    // An edit sends the amount and the rule without its start date.
    QJsonObject fields = monthlyOn(5).toApiJson(start.addDays(20), false);
    fields.insert(QStringLiteral("montant"), 300000);
    const RecurringTransaction changed = runTask(service.update(created.id, fields)).value();
    EXPECT_DOUBLE_EQ(changed.montant, 300000);
    // The edited rule was built from start plus 20 days, which is 30 April. Still reading 10 April
    // shows that passing false kept that date out of the request.
    EXPECT_EQ(changed.startDate, QDate(2025, 4, 10));
    EXPECT_EQ(changed.recurrence().dayOfMonth, 5);

    EXPECT_TRUE(runTask(service.pause(created.id)).value().isPaused());
    EXPECT_TRUE(runTask(service.resume(created.id)).value().isActive());
    runTask(service.del(created.id));
    EXPECT_TRUE(runTask(service.getAll()).isEmpty());
}

// A rule belonging to someone else gives the same "not found" failure for pause, update and
// delete.
TEST_F(RecurringAgainstServer, AnotherUsersRuleIsNotFoundAndNotListed)
{
    RecurringTransactionService service;
    const RecurringTransaction mine =
        runTask(service.create(std::nullopt, monthlyOn(1), start, 1, 3, 10)).value();
    EXPECT_FALSE(mine.description);

    signIn(2);
    EXPECT_TRUE(runTask(service.getAll()).isEmpty());
    const std::optional<AppException> failures[] = {
        failureOf<AppException>(service.pause(mine.id)),
        failureOf<AppException>(service.update(mine.id, {{"montant", 1}})),
        failureOf<AppException>(service.del(mine.id)),
    };
    for (const auto& failure : failures) {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message(), "Recurring transaction not found");
    }
    signIn(1);
    // Back as the owner, the rule must still be listed, which proves the refused delete removed
    // nothing.
    EXPECT_EQ(runTask(service.getAll()).size(), 1);
}

// The scripted 204 replaces the reply but not the work: the server still applies the change. Each
// call therefore returns an empty optional, and the effect has to be checked through getAll.
TEST_F(RecurringAgainstServer, ASuccessWithoutABodyIsASuccess)
{
    RecurringTransactionService service;
    server.script({{"method", "POST"}, {"path", "/recurring-transaction"}, {"successStatus", 204}});
    EXPECT_FALSE(runTask(service.create(QStringLiteral("Loyer"), monthlyOn(5), start, 1, 3, 250000)));
    const QList<RecurringTransaction> all = runTask(service.getAll());
    ASSERT_EQ(all.size(), 1) << "created once, and no error to make the user try again";
    const qint64 id = all.first().id;

    server.script({{"method", "PATCH"},
                   {"path", QStringLiteral("/recurring-transaction/%1").arg(id)},
                   {"successStatus", 204}});
    EXPECT_FALSE(runTask(service.update(id, {{"montant", 300000}})));
    for (const char* action : {"pause", "resume"}) {
        server.script(
            {{"method", "POST"},
             {"path", QStringLiteral("/recurring-transaction/%1/%2").arg(id).arg(QLatin1String(action))},
             {"successStatus", 204}});
    }
    EXPECT_FALSE(runTask(service.pause(id)));
    EXPECT_TRUE(runTask(service.getAll()).first().isPaused());
    EXPECT_FALSE(runTask(service.resume(id)));
    EXPECT_TRUE(runTask(service.getAll()).first().isActive());
    // Confirms that the earlier update took effect too, although its reply carried no rule.
    EXPECT_DOUBLE_EQ(runTask(service.getAll()).first().montant, 300000);
}

TEST_F(RecurringAgainstServer, TheProviderLoadsTheRulesAndReloadsAfterInvalidation)
{
    // A fresh container keeps results loaded by other tests out of this one; the same replacement
    // at the end stops this list from leaking onwards.
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    auto& container = ProviderContainer::current();
    EXPECT_TRUE(runTask(container.future(recurringTransactionsProvider)).isEmpty());
    runTask(container.read(recurringTransactionServiceProvider)
                ->create(std::nullopt, monthlyOn(1), start, 1, 3, 10));
    // The rule was created through the service, behind the list provider's back, so the list
    // loaded as empty above has to be invalidated before it is read again.
    container.invalidate(recurringTransactionsProvider);
    EXPECT_EQ(runTask(container.future(recurringTransactionsProvider)).size(), 1);
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
}

TEST_F(RecurringAgainstPeer, CreateSendsTheRuleWithTheTokenAndOnlyGivenKeys)
{
    peer.on("POST", "/recurring-transaction", HttpPeer::json(201, kRuleJson));
    RecurrenceConfig weekly;
    weekly.frequency = RecurrenceFrequency::weekly;
    // Given as 5, 1 and expected on the wire as 1, 5, so the caller's order does not show in the
    // request.
    weekly.daysOfWeek = {5, 1};
    const QDateTime at(QDate(2025, 4, 10), QTime(8, 30), kTana);
    runTask(RecurringTransactionService().create(
        QString(), weekly, at, 3, 1, 5000, {.walletReceiverId = 2, .fee = 150, .transferType = "internal"}));
    const HttpPeer::Request request = peer.lastRequest();
    EXPECT_EQ(request.header("Authorization"), "Bearer token-1");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    // The whole object is compared, so an extra key fails the test. The empty description and the
    // unset categorieId must be absent, whereas endDate is sent as an explicit null and interval
    // defaults to 1.
    const QJsonObject expected{{"typeId", 3},
                               {"montant", 5000},
                               {"walletId", 1},
                               {"walletReceiverId", 2},
                               {"fee", 150},
                               {"transferType", "internal"},
                               {"frequency", "weekly"},
                               {"interval", 1},
                               {"daysOfWeek", QJsonArray{1, 5}},
                               {"time", "08:30"},
                               {"timezone", "+03:00"},
                               {"startDate", "2025-04-10"},
                               {"endDate", QJsonValue()}};
    EXPECT_EQ(lastBody(), expected);
}

// Creation is answered with 200 here, and deletion with an empty 204; neither may be treated as a
// failure.
TEST_F(RecurringAgainstPeer, AnySuccessStatusCountsAndTheBodyIsReadWhenThereIsOne)
{
    peer.on("POST", "/recurring-transaction", HttpPeer::json(200, kRuleJson));
    peer.on("POST", "/recurring-transaction/8/pause", HttpPeer::json(200, kRuleJson));
    peer.on("DELETE", "/recurring-transaction/8", HttpPeer::json(204, ""));
    RecurringTransactionService service;
    EXPECT_EQ(runTask(service.create(std::nullopt, monthlyOn(1), QDateTime::currentDateTime(), 1, 3, 10))
                  .value()
                  .id,
              8);
    EXPECT_EQ(runTask(service.pause(8)).value().id, 8);
    EXPECT_NO_THROW(runTask(service.del(8)));
}

TEST_F(RecurringAgainstPeer, FailuresCarryTheServersReason)
{
    // Pairs each reply with the message the user should get. A list yields its first entry, a
    // number becomes text (7 gives "7"), and an empty message falls back to the raw body, as does
    // plain text. A null message means that just the exception type is checked.
    const struct {
        int status;
        QByteArray body;
        QByteArray contentType;
        const char* message;
    } cases[] = {
        {400, R"({"statusCode":400,"message":"Wallet is inactive"})", "application/json",
         "Wallet is inactive"},
        {400, R"({"message":["montant is invalid","walletId is invalid"]})", "application/json",
         "montant is invalid"},
        {400, R"({"message":[7]})", "application/json", "7"},
        {500, R"({"message":""})", "application/json", R"({"message":""})"},
        {502, "Bad gateway", "text/plain", "Bad gateway"},
        {201, "{not json", "application/json", nullptr}, // a success that cannot be read
    };
    for (const auto& c : cases) {
        HttpPeer::Reply reply = HttpPeer::json(c.status, c.body);
        reply.contentType = c.contentType;
        // Registers the same route on every pass, so each new reply has to take the place of the
        // previous one.
        peer.on("POST", "/recurring-transaction/8/resume", reply);
        const auto failure = failureOf<AppException>(RecurringTransactionService().resume(8));
        ASSERT_TRUE(failure) << c.status;
        if (c.message) {
            EXPECT_EQ(failure->message(), QString::fromUtf8(c.message));
        }
    }
}

// The entry {"id": 9} lacks the other fields and is dropped, leaving one rule instead of failing
// the list. Unlike creation, listing rejects a 201 even with a readable body.
TEST_F(RecurringAgainstPeer, AnOddRuleIsLeftOutAndAnotherStatusFailsTheList)
{
    RecurringTransactionService service;
    peer.on("GET", "/recurring-transaction",
            HttpPeer::json(200, QByteArray("[") + kRuleJson + R"(, {"id": 9}])"));
    EXPECT_EQ(runTask(service.getAll()).size(), 1);
    peer.on("GET", "/recurring-transaction", HttpPeer::json(201, QByteArray("[") + kRuleJson + "]"));
    EXPECT_TRUE(failureOf<AppException>(service.getAll()));
    // The same service must list normally again once the status is back to 200.
    peer.on("GET", "/recurring-transaction", HttpPeer::json(200, QByteArray("[") + kRuleJson + "]"));
    EXPECT_EQ(runTask(service.getAll()).size(), 1);
}

// A connection failure must surface as HttpError with its kind intact, not wrapped in the
// AppException used for server replies.
TEST(RecurringWithoutServer, ANetworkFailurePassesThroughUnchanged)
{
    const auto platform = TestPlatform::install();
    // The peer lives just long enough to obtain a port number; once the inner scope ends nothing
    // listens there, so the connection is refused.
    int port = 0;
    {
        HttpPeer closed;
        port = closed.port();
    }
    pointAt(QStringLiteral("http://127.0.0.1:%1").arg(port));
    const auto failure = failureOf<HttpError>(RecurringTransactionService().getAll());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), HttpError::Kind::Connection);
}
