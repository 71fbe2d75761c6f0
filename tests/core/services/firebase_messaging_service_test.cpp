// The push service over a platform whose push layer hands out a token: the
// verdict, and the token told to the server only while a session is stored.
#include "core/services/firebase_messaging_service.h"
#include "core/services/secure_storage_keys.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Sets up a push layer that is available, permitted and holding "device-token-1", and sends the
// app's requests to a local peer. No session is stored until a test calls signIn.
class FirebaseMessagingServiceTest : public testing::Test {
  protected:
    void SetUp() override
    {
        pointAt(peer.baseUrl());
        platform->pushMessaging->available = true;
        platform->pushMessaging->status = PushPermission::authorized;
        platform->pushMessaging->permission = true;
        platform->pushMessaging->pushToken = QStringLiteral("device-token-1");
        // The peer answers a registration with 200; the DELETE route is added only in the test
        // that needs it.
        peer.on("POST", QStringLiteral("/push-notifications/register-token"), HttpPeer::json(200, "{}"));
    }
    // The access token alone makes a session here; "tok" comes back later in the Authorization
    // header.
    void signIn()
    {
        platform->secureStorage->values.insert(SecureStorageKeys::kAccessToken, QStringLiteral("tok"));
    }
    // Gives one "METHOD path" line per request, so that a single comparison covers method, path,
    // number and order.
    QStringList calls() const
    {
        QStringList lines;
        for (const HttpPeer::Request& r : peer.requests())
            lines << QString::fromLatin1(r.method) + u' ' + r.path;
        return lines;
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer peer;
};
} // namespace

// One process-wide verdict: these steps run in order in one test.
TEST_F(FirebaseMessagingServiceTest, RegistersTheTokenOnlyWithASessionAndGivesOneVerdict)
{
    // The instance lives as long as the process, so this first check holds only if no earlier test
    // in the same process has initialised it.
    FirebaseMessagingService& push = FirebaseMessagingService::instance();
    EXPECT_FALSE(push.verdict().has_value());

    // Signed out: a token exists, so push is available, but nothing is sent.
    runTask(push.initialize());
    (void)QTest::qWaitFor([&] { return push.verdict() == std::optional<bool>(true); }, 5000);
    // The verdict may come after initialize has finished, hence the wait of up to 5 seconds. The
    // result of that wait is dropped because this assertion catches a timeout as well.
    ASSERT_EQ(push.verdict(), std::optional<bool>(true));
    EXPECT_TRUE(runTask(FirebaseMessagingService::isPushAvailable()));
    // Leaves the event loop 100 ms, so that a request sent by mistake would reach the peer before
    // the list is checked.
    QTest::qWait(100);
    EXPECT_TRUE(calls().isEmpty());

    signIn();
    runTask(push.syncTokenAfterLogin());
    // Comparing the whole list also proves that the token was sent once only.
    ASSERT_EQ(calls(), QStringList{QStringLiteral("POST /push-notifications/register-token")});
    const HttpPeer::Request sent = peer.lastRequest();
    EXPECT_EQ(sent.header("Authorization"), QByteArray("Bearer tok"));
    // Comparing parsed objects makes key order and spacing in the body irrelevant.
    EXPECT_EQ(QJsonDocument::fromJson(sent.body).object(),
              (QJsonObject{{QStringLiteral("fcmToken"), QStringLiteral("device-token-1")}}));

    // A failed DELETE keeps the device's token; a successful one removes it.
    peer.clearRequests();
    // The replies are used in turn: the first removeToken gets the 500, the second the 200.
    peer.on("DELETE", QStringLiteral("/push-notifications/token"),
            QList<HttpPeer::Reply>{HttpPeer::json(500, "{}"), HttpPeer::json(200, "{}")});
    runTask(push.removeToken());
    EXPECT_EQ(platform->pushMessaging->pushToken, QStringLiteral("device-token-1"));
    runTask(push.removeToken());
    // From here on the push layer has no token, which is what makes the last registration in this
    // test token-less.
    EXPECT_TRUE(platform->pushMessaging->pushToken.isEmpty());
    EXPECT_EQ(calls(), (QStringList{"DELETE /push-notifications/token", "DELETE /push-notifications/token"}));

    // Without a session the token is not removed on the server.
    peer.clearRequests();
    // Drops the access token and with it the session, so the next removeToken must not reach the
    // server.
    platform->secureStorage->values.clear();
    runTask(push.removeToken());
    EXPECT_TRUE(calls().isEmpty());

    // The first verdict stays: a later token-less registration does not change it.
    runTask(push.syncTokenAfterLogin());
    EXPECT_EQ(push.verdict(), std::optional<bool>(true));
}

// An actionUrl is taken only when it equals an allowed path. "/analytics?x=1" does not because of
// its query, so its type transaction_created leads to "/transactions"; "/analytics/" with an empty
// type ends at "/".
TEST(FirebaseMessagingRoutes, AllowedPathsMatchExactlyElseTheTypeDecides)
{
    struct Case {
        const char* actionUrl;
        const char* type;
        const char* route;
        // Empty when the type selects no tab. The tab ignores the actionUrl: budget_alert gives 3
        // both with the route "/analytics" and with "/".
        std::optional<int> tab;
    } cases[] = {
        {"/analytics", "budget_alert", "/analytics", 3},
        {"/transactions", "", "/transactions", std::nullopt},
        {"/analytics?x=1", "transaction_created", "/transactions", std::nullopt},
        {"/analytics/", "", "/", std::nullopt},
        {"https://evil.example/", "complete_profile", "/profile", std::nullopt},
        {"", "transaction_reminder", "/add-expense", std::nullopt},
        {"", "subscription_due", "/subscriptions", std::nullopt},
        {"", "budget_alert", "/", 3},
        {"", "weekly_summary", "/", 1},
        {"", "zelk_message", "/", 1},
        {"", "wallet_created", "/", std::nullopt},
        {"", "something_else", "/", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirebaseMessagingService::routeForNotification(QString::fromLatin1(c.actionUrl),
                                                                 QString::fromLatin1(c.type)),
                  QString::fromLatin1(c.route))
            << c.actionUrl << " " << c.type;
        // Takes the type alone, so a row's tab holds whichever way its route was found.
        EXPECT_EQ(FirebaseMessagingService::tabForNotification(QString::fromLatin1(c.type)), c.tab) << c.type;
    }
}

// Two forms are accepted: a JSON object, passed on as it is, and the bare word
// transaction_reminder, which becomes the type. An empty text, a JSON array or other plain text
// gives no data.
TEST(FirebaseMessagingRoutes, LocalPayloadsDecodeToTapData)
{
    EXPECT_FALSE(FirebaseMessagingService::decodeLocalPayload(QString()));
    // The daily reminder carries this bare word as its payload, so it must decode although it is
    // not JSON.
    EXPECT_EQ(FirebaseMessagingService::decodeLocalPayload(QStringLiteral("transaction_reminder")),
              (QVariantMap{{QStringLiteral("type"), QStringLiteral("transaction_reminder")}}));
    EXPECT_EQ(FirebaseMessagingService::decodeLocalPayload(
                  QStringLiteral(R"({"type":"subscription_due","actionUrl":"/subscriptions"})")),
              (QVariantMap{{QStringLiteral("type"), QStringLiteral("subscription_due")},
                           {QStringLiteral("actionUrl"), QStringLiteral("/subscriptions")}}));
    EXPECT_FALSE(FirebaseMessagingService::decodeLocalPayload(QStringLiteral("[1,2]")));
    EXPECT_FALSE(FirebaseMessagingService::decodeLocalPayload(QStringLiteral("not json")));
}
