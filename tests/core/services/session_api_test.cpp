/*
 * Checks the client for device sessions, above all the exchange of an old token for one bound to
 * the device while the list is loaded. When the first list is marked legacy, the client asks for
 * an adoption, stores the token it gets and loads the list again with it. The tests let a sign-out
 * fall in the middle of these steps, since a late token must not revive an ended session. The rest
 * covers replies that lead to no adoption, failures, the exact form of the requests, and a logout
 * with a bounded wait.
 */
#include "core/models/json_reader.h"
#include "core/network/auth_interceptor.h"
#include "core/network/http_client.h"
#include "core/network/http_error.h"
#include "core/platform/crash_hooks.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_api.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/signed_in.h"
#include "support/task_failure.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The answer given before an adoption: the boolean legacy flag is what starts one. Its single
// session "old" lets a test tell which of the two answers was returned.
const QByteArray kSessionsA =
    R"({"legacy":true,"sessions":[{"id":"old","createdAt":"2025-01-01T00:00:00Z","lastSeenAt":"2025-01-01T00:00:00Z"}]})";
// The answer given after an adoption. The second entry has no deviceName, os or current, and still
// has to be read, with current as false.
const QByteArray kSessionsB = R"({"legacy":false,"sessions":[
    {"id":"s-1","deviceName":"MacBook","os":"macos","createdAt":"2025-01-01T00:00:00Z","lastSeenAt":"2025-01-02T00:00:00Z","current":true},
    {"id":"s-2","createdAt":"2025-01-01T00:00:00Z","lastSeenAt":"2025-01-01T00:00:00Z"}]})";

class SessionApiTest : public testing::Test {
  protected:
    // Each test starts signed in with "legacy-token". The interceptor adds the Authorization
    // header to the requests, so the peer can show which token was in force at each call.
    void SetUp() override
    {
        pointAt(api.baseUrl());
        platform->secureStorage->values.insert("access_token", "legacy-token");
        auto client = std::make_shared<HttpClient>(HttpClientOptions{.baseUrl = api.baseUrl()});
        client->addInterceptor(std::make_shared<AuthInterceptor>());
        sessions = std::make_unique<SessionApi>(client);
    }

    // Returns one entry for each matching request, in order of arrival. Its size therefore counts
    // the calls, and its values show the token each one carried.
    QList<QByteArray> authorizations(const QString& method, const QString& path) const
    {
        QList<QByteArray> seen;
        for (const HttpPeer::Request& request : api.requests()) {
            if (request.method == method.toLatin1() && request.path == path)
                seen.append(request.header("Authorization"));
        }
        return seen;
    }

    // Signs out, as the lock's forgotten code or an expiry would, once `reached` holds.
    void signOutWhen(std::function<bool()> reached)
    {
        // The timer runs in the same event loop as the task under test, so the sign-out slips in
        // while that task is suspended.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, reached = std::move(reached)] {
            if (!reached())
                return;
            // Deletion waits for the event loop, so the lambda, which belongs to this timer's
            // connection, can still finish its last step. The sign-out is detached because a timer
            // callback can't await it.
            poll->deleteLater();
            startDetached(AuthStorageService().clearSession());
        });
        poll->start(5);
    }
    bool adoptionAsked() const { return !authorizations("POST", "/auth/sessions/adopt").isEmpty(); }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer api;
    std::unique_ptr<SessionApi> sessions;
};
} // namespace

TEST_F(SessionApiTest, AdoptsALegacySessionAndListsWithTheNewToken)
{
    // The two replies are for two loads in turn: the first leads to the adoption, the second
    // answers the repeat with the new token.
    api.on("GET", "/auth/sessions",
           QList<HttpPeer::Reply>{HttpPeer::json(200, kSessionsA), HttpPeer::json(200, kSessionsB)});
    api.on("POST", "/auth/sessions/adopt", HttpPeer::json(201, R"({"accessToken":"device-token"})"));

    const QList<DeviceSession> list = runTask(sessions->list());

    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].id, "s-1");
    EXPECT_TRUE(list[0].current);
    EXPECT_EQ(list[0].deviceName, QStringLiteral("MacBook"));
    EXPECT_FALSE(list[1].current);
    EXPECT_EQ(platform->secureStorage->values.value("access_token"), "device-token");
    EXPECT_EQ(authorizations("GET", "/auth/sessions"),
              QList<QByteArray>({"Bearer legacy-token", "Bearer device-token"}));
}

TEST_F(SessionApiTest, ASessionThatEndsDuringTheAdoptionGetsNoTokenBack)
{
    platform->secureStorage->values.insert("user_id", "1");
    api.on("GET", "/auth/sessions",
           QList<HttpPeer::Reply>{HttpPeer::json(200, kSessionsA), HttpPeer::json(200, kSessionsB)});
    // The 300 ms delay leaves room for the 5 ms poll to see the adoption request and sign out
    // before the token arrives. The client must then drop that token and return the first list
    // without loading again.
    HttpPeer::Reply slow = HttpPeer::json(201, R"({"accessToken":"device-token"})");
    slow.delayMs = 300;
    api.on("POST", "/auth/sessions/adopt", slow);
    signOutWhen([this] { return adoptionAsked(); });

    const QList<DeviceSession> list = runTask(sessions->list());
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].id, "old");
    EXPECT_FALSE(platform->secureStorage->values.contains("access_token"));
    EXPECT_EQ(authorizations("GET", "/auth/sessions").size(), 1);
}

TEST_F(SessionApiTest, ATokenThatLandsAfterTheWipeIsTakenBack)
{
    platform->secureStorage->values.insert("user_id", "1");
    api.on("GET", "/auth/sessions",
           QList<HttpPeer::Reply>{HttpPeer::json(200, kSessionsA), HttpPeer::json(200, kSessionsB)});
    api.on("POST", "/auth/sessions/adopt", HttpPeer::json(201, R"({"accessToken":"device-token"})"));
    // Here the sign-out has to come later, during the write of the new token. A slow store and a
    // condition on its write count place it there. Checking the session before the write isn't
    // enough for this case, as the token must also be gone afterwards.
    platform->secureStorage->writeDelayMs = 200;
    signOutWhen([this] { return platform->secureStorage->writes > 0; });

    runTask(sessions->list());
    EXPECT_FALSE(platform->secureStorage->values.contains("access_token"));
    EXPECT_FALSE(platform->secureStorage->values.contains("user_id"));
    EXPECT_EQ(authorizations("GET", "/auth/sessions").size(), 1);
}

TEST_F(SessionApiTest, KeepsTheFirstAnswerWhenThereIsNothingToAdopt)
{
    // The last field is the number of adoption requests expected: 1 where the client asks but gets
    // an empty token, 0 where it must not ask.
    const struct {
        const char* name;
        QByteArray first;
        QByteArray adoption;
        int adoptions;
    } cases[] = {
        {"adoption without a token", kSessionsA, R"({"accessToken":""})", 1},
        {"legacy as a text", QByteArray(kSessionsA).replace("true", "\"true\""), R"({"accessToken":"x"})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The peer lives through the whole loop, so the counts below would otherwise include the
        // case before.
        api.clearRequests();
        api.on("GET", "/auth/sessions",
               QList<HttpPeer::Reply>{HttpPeer::json(200, c.first), HttpPeer::json(200, kSessionsB)});
        api.on("POST", "/auth/sessions/adopt", HttpPeer::json(200, c.adoption));

        const QList<DeviceSession> list = runTask(sessions->list());

        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list[0].id, "old");
        EXPECT_EQ(authorizations("GET", "/auth/sessions").size(), 1);
        EXPECT_EQ(authorizations("POST", "/auth/sessions/adopt").size(), c.adoptions);
        EXPECT_EQ(platform->secureStorage->values.value("access_token"), "legacy-token");
    }
}

TEST_F(SessionApiTest, AFailedAdoptionOrAMalformedListFailsTheList)
{
    // A refused adoption isn't hidden behind the first list, although that list was read.
    api.on("GET", "/auth/sessions", HttpPeer::json(200, kSessionsA));
    api.on("POST", "/auth/sessions/adopt", HttpPeer::json(500, ""));
    EXPECT_TRUE(failureOf<HttpError>(sessions->list()));

    api.on("GET", "/auth/sessions", HttpPeer::json(200, R"({"sessions":{"id":"s"}})"));
    EXPECT_TRUE(failureOf<JsonFormatError>(sessions->list()));
}

TEST_F(SessionApiTest, SendsTheSessionActions)
{
    // The reply is registered under the decoded path, while the target checked below is the raw
    // one. The slash in the id must travel as %2F, or it would split the id into two path
    // segments.
    api.on("DELETE", "/auth/sessions/a/b c", HttpPeer::json(200, "{}"));
    api.on("POST", "/auth/sessions/revoke-others", HttpPeer::json(200, R"({"revoked":2})"));
    api.on("POST", "/auth/change-password", HttpPeer::json(400, R"({"message":"SAME_PASSWORD"})"));

    EXPECT_EQ(runTask(sessions->revoke(QStringLiteral("a/b c"))).statusCode, 200);
    EXPECT_EQ(api.lastRequest().target, "/auth/sessions/a%2Fb%20c");
    EXPECT_EQ(runTask(sessions->revokeOthers()).data().toObject().value("revoked").toInt(), 2);
    // The trailing space of the old password must reach the server, as trimming it would make a
    // different password.
    const auto refused =
        failureOf<HttpError>(sessions->changePassword(QStringLiteral("old pass "), QStringLiteral("new")));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode(), 400);
    EXPECT_EQ(refused->body().toObject().value("message").toString(), "SAME_PASSWORD");
    EXPECT_EQ(api.lastRequest().body, R"({"currentPassword":"old pass ","newPassword":"new"})");
}

TEST_F(SessionApiTest, LogoutNeverFailsAndWaitsAtMostFiveSeconds)
{
    HttpPeer::Reply silent = HttpPeer::json(200, "{}");
    // Far longer than the five-second limit, so returning before 8000 ms proves the wait was cut
    // short. The lower bound allows for early timers: 5 % off 5000 is 4750.
    silent.delayMs = 20000;
    api.on("POST", "/auth/logout", silent);
    QElapsedTimer timer;
    timer.start();
    runTask(sessions->logout());
    EXPECT_GE(timer.elapsed(), 4700); // coarse timers may fire up to 5 % early
    EXPECT_LT(timer.elapsed(), 8000);
    EXPECT_EQ(api.lastRequest().path, "/auth/logout");

    // The peer is destroyed at the end of the block, which leaves a port that was free a moment
    // ago and has no listener, so the connection is refused.
    int closedPort;
    {
        HttpPeer gone;
        closedPort = gone.port();
    }
    SessionApi unreachable(std::make_shared<HttpClient>(
        HttpClientOptions{.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(closedPort)}));
    // There is nothing to compare: the check is that the task ends without an exception, here with
    // no server and below with a 500.
    runTask(unreachable.logout());
    api.on("POST", "/auth/logout", HttpPeer::json(500, ""));
    runTask(sessions->logout());
}
