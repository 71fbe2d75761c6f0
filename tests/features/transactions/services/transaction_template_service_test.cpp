#include "core/network/http_error.h"
#include "features/transactions/services/transaction_template_service.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "support/task_failure.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
// Writes the session straight into the storage double, so no login request is made. Token and user
// id are separate arguments, which lets a test store a pair that does not belong together. The id
// is stored as text.
void signIn(TestPlatform& platform, const QString& token, int userId)
{
    platform.secureStorage->values.insert(QStringLiteral("access_token"), token);
    platform.secureStorage->values.insert(QStringLiteral("user_id"), QString::number(userId));
}

QStringList names(const QList<TransactionTemplate>& templates)
{
    QStringList result;
    for (const TransactionTemplate& t : templates)
        result.append(t.name);
    return result;
}

// The server is one instance shared by the tests, so SetUp resets it first; templates left by an
// earlier test would break the exact lists expected here. The session starts as user 1 with a
// token issued for that same user.
class TemplatesAgainstServer : public testing::Test {
  protected:
    void SetUp() override
    {
        server.reset();
        pointAt(server.baseUrl());
        signIn(*platform, server.tokenFor(1), 1);
    }
    const StandInServer& server = StandInServer::shared();
    // Members are initialised in the order they are declared, so the platform double is in place
    // before the service is built.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    TransactionTemplateService service;
};

// The peer is a plain member and googletest builds a new fixture for each test, so routes and
// recorded requests start empty without a reset. The values "token-1" and 7 come back in the
// header and query checks below.
class TemplatesAgainstPeer : public testing::Test {
  protected:
    void SetUp() override
    {
        pointAt(peer.baseUrl());
        signIn(*platform, QStringLiteral("token-1"), 7);
    }
    HttpPeer peer;
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    TransactionTemplateService service;
};
} // namespace

TEST_F(TemplatesAgainstServer, SaveListFilterUseAndDelete)
{
    ASSERT_TRUE(runTask(service.saveTemplate(
        TransactionTemplate::create(QStringLiteral("Café"), 1, QStringLiteral("Café du matin"), 2500.0, 1))));
    ASSERT_TRUE(runTask(service.saveTemplate(TransactionTemplate::create(QStringLiteral("Salaire"), 2))));

    const QList<TransactionTemplate> all = runTask(service.getAllTemplates());
    // The later save is listed first, which is why Café is picked at index 1 just below.
    EXPECT_EQ(names(all), (QStringList{"Salaire", "Café"}));
    const TransactionTemplate cafe = all.at(1);
    EXPECT_NE(cafe.id, TransactionTemplate::create(QStringLiteral("x"), 1).id); // the server's id
    EXPECT_EQ(cafe.montant, 2500.0);
    EXPECT_EQ(cafe.categorieId, 1);
    // Café was created with type 1 and Salaire with type 2; the filter words "expense" and
    // "income" select them in that order.
    EXPECT_EQ(names(runTask(service.getAllTemplates(QStringLiteral("expense")))), QStringList{"Café"});
    EXPECT_EQ(names(runTask(service.getAllTemplates(QStringLiteral("income")))), QStringList{"Salaire"});
    // A null string is still an engaged optional, yet it has to behave like no filter at all and
    // return both templates.
    EXPECT_EQ(runTask(service.getAllTemplates(QString())).size(), 2);

    ASSERT_TRUE(runTask(service.markTemplateAsUsed(cafe.id)));
    // markTemplateAsUsed answers only yes or no, so its effect is read back through a fresh list.
    const TransactionTemplate used = runTask(service.getAllTemplates(QStringLiteral("expense"))).first();
    EXPECT_EQ(used.usageCount, 1);
    EXPECT_TRUE(used.lastUsedAt);

    ASSERT_TRUE(runTask(service.deleteTemplate(cafe.id)));
    // The template is gone after the first delete. A second delete and a use of the same id both
    // answer false instead of raising an error.
    EXPECT_FALSE(runTask(service.deleteTemplate(cafe.id)));
    EXPECT_FALSE(runTask(service.markTemplateAsUsed(cafe.id)));
    EXPECT_EQ(names(runTask(service.getAllTemplates())), QStringList{"Salaire"});
}

TEST_F(TemplatesAgainstServer, AnotherUsersTemplatesStayOutOfReach)
{
    ASSERT_TRUE(runTask(service.saveTemplate(TransactionTemplate::create(QStringLiteral("Mine"), 1))));
    // The id is fetched while user 1 is signed in, since user 2 will not see the template in a
    // list.
    const QString id = runTask(service.getAllTemplates()).first().id;

    // The same service object is kept while the stored session changes, so the calls below pass
    // only if the session is read again for each request.
    signIn(*platform, server.tokenFor(2), 2);
    EXPECT_TRUE(runTask(service.getAllTemplates()).isEmpty());
    EXPECT_FALSE(runTask(service.deleteTemplate(id)));
    EXPECT_FALSE(runTask(service.markTemplateAsUsed(id)));

    // A stored user id that is not the token's is refused, not served.
    signIn(*platform, server.tokenFor(2), 1);
    const auto refused = failureOf<HttpError>(service.getAllTemplates());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode(), 403);
}

TEST_F(TemplatesAgainstPeer, IdsAndUserGoIntoThePathEncoded)
{
    // The id holds a slash, a question mark and a hash. Sent without encoding, "?c" would start
    // the query and "#d" would be cut off as a fragment, so neither the route nor the query check
    // below would match.
    peer.on("PATCH", "/transaction-template/a/b?c#d/mark-as-used", HttpPeer::json(200, "{}"));
    peer.on("DELETE", "/transaction-template/a/b?c#d", HttpPeer::json(200, "{}"));
    EXPECT_TRUE(runTask(service.markTemplateAsUsed(QStringLiteral("a/b?c#d"))));
    EXPECT_EQ(peer.lastRequest().query, (QMap<QString, QString>{{"userId", "7"}}));
    EXPECT_EQ(peer.lastRequest().header("Authorization"), "Bearer token-1");
    EXPECT_TRUE(runTask(service.deleteTemplate(QStringLiteral("a/b?c#d"))));
    EXPECT_EQ(peer.lastRequest().query, (QMap<QString, QString>{{"userId", "7"}}));
}

TEST_F(TemplatesAgainstPeer, TheTypeFilterIsSentOnlyWhenGiven)
{
    peer.on("GET", "/transaction-template", HttpPeer::json(200, "[]"));
    // No filter and a null string must both leave templateType out. The last value contains blanks
    // and an ampersand: unencoded, the ampersand would split it into two parameters instead of
    // one.
    const std::pair<std::optional<QString>, QMap<QString, QString>> cases[] = {
        {std::nullopt, {{"userId", "7"}}},
        {QString(), {{"userId", "7"}}},
        {QStringLiteral("income & more"), {{"userId", "7"}, {"templateType", "income & more"}}},
    };
    for (const auto& [type, query] : cases) {
        // The returned list is ignored because only the recorded request matters. The body "[]" is
        // a valid empty list, so the call itself succeeds.
        runTask(service.getAllTemplates(type));
        EXPECT_EQ(peer.lastRequest().query, query);
    }
}

TEST_F(TemplatesAgainstPeer, ChangesAnswerWhetherTheServerTookThem)
{
    const TransactionTemplate t = TransactionTemplate::create(QStringLiteral("Pain"), 1, std::nullopt, 800.0);
    // For changes, 200, 201 and 204 mean true, while 400, 404 and 500 mean false. A refused change
    // is therefore an ordinary answer and not an exception, unlike a failed load.
    const struct {
        QByteArray method;
        QString path;
        int status;
        bool expected;
    } cases[] = {
        {"POST", "/transaction-template", 201, true},
        {"POST", "/transaction-template", 200, true},
        {"POST", "/transaction-template", 400, false},
        {"DELETE", "/transaction-template/5", 200, true},
        {"DELETE", "/transaction-template/5", 204, true},
        {"DELETE", "/transaction-template/5", 404, false},
        {"PATCH", "/transaction-template/5/mark-as-used", 200, true},
        {"PATCH", "/transaction-template/5/mark-as-used", 500, false},
    };
    for (const auto& c : cases) {
        // The same method and path are registered again with another status, so the latest answer
        // has to win: the third POST case expects 400 after two successes. A 204 carries no body,
        // hence the empty string.
        peer.on(c.method, c.path, HttpPeer::json(c.status, c.status == 204 ? "" : "{}"));
        bool answer = false;
        if (c.method == "POST")
            answer = runTask(service.saveTemplate(t));
        else if (c.method == "DELETE")
            answer = runTask(service.deleteTemplate(QStringLiteral("5")));
        else
            answer = runTask(service.markTemplateAsUsed(QStringLiteral("5")));
        EXPECT_EQ(answer, c.expected) << c.method.constData() << " " << c.status;
    }
}

TEST_F(TemplatesAgainstPeer, SaveSendsTheValuesButNotTheIdDatesOrUsage)
{
    peer.on("POST", "/transaction-template", HttpPeer::json(201, "{}"));
    TransactionTemplate t =
        TransactionTemplate::create(QStringLiteral("Pain"), 1, QStringLiteral("Boulangerie"), 800.0, 4);
    // The wallet is set by hand on the finished record, so this checks that a field filled in
    // after create is sent too.
    t.walletId = 3;
    ASSERT_TRUE(runTask(service.saveTemplate(t)));
    const HttpPeer::Request request = peer.lastRequest();
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.query, (QMap<QString, QString>{{"userId", "7"}}));
    // The whole object is compared, so an extra key such as an id, a date or a usage count fails
    // the test. Fields without a value are expected as explicit JSON nulls, which is what a
    // default QJsonValue is, and not as absent keys.
    const QJsonObject expected{
        {"name", "Pain"},         {"typeId", 1},   {"description", "Boulangerie"},     {"montant", 800},
        {"categorieId", 4},       {"walletId", 3}, {"walletReceiverId", QJsonValue()}, {"fee", QJsonValue()},
        {"feeType", QJsonValue()}};
    EXPECT_EQ(QJsonDocument::fromJson(request.body).object(), expected);
}

TEST_F(TemplatesAgainstPeer, AFailedLoadIsAnErrorNotAnEmptyList)
{
    // Four ways for a load to fail: an error status, a 201 although its body is a valid list,
    // broken JSON, and an object where a list is expected. Returning an empty list for these would
    // look like a user without templates.
    const std::pair<int, QByteArray> cases[] = {
        {500, R"({"message":"boom"})"}, {201, "[]"}, {200, "{oops"}, {200, R"({"rows":[]})"}};
    for (const auto& [status, body] : cases) {
        peer.on("GET", "/transaction-template", HttpPeer::json(status, body));
        EXPECT_TRUE(failureOf<AppException>(service.getAllTemplates())) << status << " " << body.constData();
    }
    // A template that does not read is left out; a list of which none reads is a failure too.
    peer.on("GET", "/transaction-template",
            HttpPeer::json(200, R"([{"id":1},{"id":2,"name":"Café","typeId":1}])"));
    // The entry with id 1 has neither name nor type and is dropped, so one of the two remains.
    const QList<TransactionTemplate> kept = runTask(service.getAllTemplates());
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].name, QStringLiteral("Café"));
    peer.on("GET", "/transaction-template", HttpPeer::json(200, R"([{"id":1}])"));
    EXPECT_TRUE(failureOf<AppException>(service.getAllTemplates()));
}

TEST_F(TemplatesAgainstPeer, WithoutAStoredUserNothingIsSent)
{
    // Only the user id is removed; the token stays. The load then raises AUTH_REQUIRED while the
    // three changes answer false.
    platform->secureStorage->values.remove(QStringLiteral("user_id"));
    const auto failure = failureOf<AppException>(service.getAllTemplates());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message(), "AUTH_REQUIRED");
    EXPECT_FALSE(runTask(service.saveTemplate(TransactionTemplate::create(QStringLiteral("n"), 1))));
    EXPECT_FALSE(runTask(service.deleteTemplate(QStringLiteral("1"))));
    EXPECT_FALSE(runTask(service.markTemplateAsUsed(QStringLiteral("1"))));
    // The empty request log proves that the user id is checked before anything goes out, not after
    // a refusal by the peer.
    EXPECT_TRUE(peer.requests().isEmpty());
}
