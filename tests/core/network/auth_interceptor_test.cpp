/*
 * Checks which headers AuthInterceptor adds to a request and when a rejected request ends the
 * session. The fixture joins an in-memory secure storage, a local HttpPeer that records what it
 * receives, and a client carrying the interceptor. Tests store a token, send a request, then look
 * at the recorded headers or at signOuts, which the session-expiry callback counts. The last test
 * calls DeviceHeaders::build directly and needs no client.
 */
#include "core/config/app_config.h"
#include "core/network/auth_interceptor.h"
#include "core/network/device_headers.h"
#include "core/network/http_client.h"
#include "core/network/http_error.h"
#include "core/network/session_expiry.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/task_failure.h"

#include <gtest/gtest.h>

namespace {
// A configured client pointed at the peer, with API_URL naming the peer.
class AuthInterceptorTest : public testing::Test {
  protected:
    void SetUp() override
    {
        AppConfig config;
        config.set(QStringLiteral("API_URL"), api.baseUrl());
        config.set(QStringLiteral("CODE_VERSION"), QStringLiteral("42"));
        // The API address must be in the current config before a request is sent, since the token
        // is added only for that origin.
        AppConfig::setCurrent(config);
        client = std::make_shared<HttpClient>(HttpClientOptions{.baseUrl = api.baseUrl()});
        client->addInterceptor(std::make_shared<AuthInterceptor>());
        SessionExpiry::setOnSessionExpired([this]() -> QCoro::Task<void> {
            ++signOuts;
            // The callback drops the token as a sign-out would, so a test that expects a sign-out
            // finds the storage without one afterwards.
            platform->secureStorage->values.remove(QStringLiteral("access_token"));
            co_return;
        });
    }
    // The callback captures this fixture, so it must be cleared before the fixture is destroyed;
    // the setting is static and would outlive it.
    void TearDown() override { SessionExpiry::setOnSessionExpired({}); }

    void storeToken(const QString& token) { platform->secureStorage->values.insert("access_token", token); }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer api;
    std::shared_ptr<HttpClient> client;
    int signOuts = 0;
};
} // namespace

TEST_F(AuthInterceptorTest, AddsTheStoredTokenAndTheDeviceHeaders)
{
    api.on("GET", "/x", HttpPeer::json(200, "{}"));
    // An empty stored token counts as none, so no "Bearer " with nothing behind it is sent. An
    // Authorization header from the caller wins in whatever letter case its name is written, and
    // whatever its scheme.
    const struct {
        std::optional<QString> stored;
        HttpHeaders callerHeaders;
        QByteArray expectedAuthorization; // empty: none sent
    } cases[] = {
        {std::nullopt, {}, {}},
        {QString(), {}, {}},
        {QStringLiteral("tok-1"), {}, "Bearer tok-1"},
        {QStringLiteral("tok-1"), {{"authorization", "Bearer mine"}}, "Bearer mine"},
        {QStringLiteral("tok-1"), {{"AUTHORIZATION", "Basic abc"}}, "Basic abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedAuthorization.toStdString());
        platform->secureStorage->values.clear();
        if (c.stored)
            storeToken(*c.stored);
        HttpHeaders headers = c.callerHeaders;
        // Unlike Authorization, a device header set by the caller is replaced: "windows" goes in
        // and "macos" must arrive.
        headers.set("X-Device-Os", "windows");
        runTask(client->get(QStringLiteral("/x"), headers));

        const HttpPeer::Request sent = api.lastRequest();
        EXPECT_EQ(sent.hasHeader("Authorization"), !c.expectedAuthorization.isEmpty());
        EXPECT_EQ(sent.header("Authorization"), c.expectedAuthorization);
        EXPECT_EQ(sent.header("X-Device-Os"), "macos");
        // Compares with what DeviceHeaders reports for this machine, because the version and model
        // depend on where the test runs.
        for (const auto& [name, value] : DeviceHeaders::get().entries())
            EXPECT_EQ(sent.header(name), value) << name.toStdString();
    }
}

TEST_F(AuthInterceptorTest, NeverSendsTheTokenToAnotherOrigin)
{
    storeToken(QStringLiteral("secret-token"));
    HttpPeer elsewhere;
    elsewhere.on("GET", "/tile.png", HttpPeer::json(200, "{}"));
    // The peer answers with a redirect to the other origin. The client reports the 302 as a
    // failure.
    HttpPeer::Reply redirect = HttpPeer::json(302, "");
    redirect.headers.insert("Location", (elsewhere.baseUrl() + QStringLiteral("/tile.png")).toUtf8());
    api.on("GET", "/moved", redirect);

    runTask(client->get(elsewhere.baseUrl() + QStringLiteral("/tile.png")));
    EXPECT_FALSE(elsewhere.lastRequest().hasHeader("Authorization"));

    const auto redirected = failureOf<HttpError>(client->get(QStringLiteral("/moved")));
    EXPECT_TRUE(redirected);
    // Goes through every request the other peer received, so it covers the direct call and would
    // also catch a followed redirect that carried the token.
    for (const HttpPeer::Request& request : elsewhere.requests())
        EXPECT_FALSE(request.hasHeader("Authorization"));
}

TEST_F(AuthInterceptorTest, ARejectedStoredTokenEndsTheSessionAndTheRequestStillFails)
{
    api.on("GET", "/me", HttpPeer::json(401, R"({"statusCode":401,"message":"Unauthorized"})"));
    storeToken(QStringLiteral("tok-1"));

    // The sign-out does not swallow the error: the caller still gets the 401 and has to handle it.
    const auto error = failureOf<HttpError>(client->get(QStringLiteral("/me")));

    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), HttpError::Kind::BadResponse);
    EXPECT_EQ(error->statusCode(), 401);
    EXPECT_EQ(signOuts, 1);
}

TEST_F(AuthInterceptorTest, OtherRejectionsLeaveTheSession)
{
    // Each row breaks one condition for ending the session: the rejected token is the stored one,
    // the body is a JSON object whose message is "Unauthorized", and the status is 401. A 401 with
    // "Invalid code", for instance, is an ordinary refusal and must not sign the user out.
    const struct {
        const char* name;
        int status;
        QByteArray body;
        QByteArray authorization; // the caller's own header, if any
    } cases[] = {
        {"another token", 401, R"({"message":"Unauthorized"})", "Bearer older-token"},
        {"plain word", 401, "Unauthorized", {}},
        {"other message", 401, R"({"message":"Invalid code"})", {}},
        {"forbidden", 403, R"({"message":"Unauthorized"})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeToken(QStringLiteral("tok-1"));
        // Registering the route again replaces the reply of the round before.
        api.on("GET", "/me", HttpPeer::json(c.status, c.body));
        HttpHeaders headers;
        if (!c.authorization.isEmpty())
            headers.set("Authorization", c.authorization);
        EXPECT_TRUE(failureOf<HttpError>(client->get(QStringLiteral("/me"), headers)));
        EXPECT_EQ(signOuts, 0);
    }
}

// What counts is the token that was sent, not who set the header. A caller that passes the stored
// token itself ends the session as well.
TEST_F(AuthInterceptorTest, TheCallersOwnTokenIsTheOneComparedOnRejection)
{
    storeToken(QStringLiteral("tok-1"));
    api.on("GET", "/me", HttpPeer::json(401, R"({"message":"Unauthorized"})"));

    EXPECT_TRUE(
        failureOf<HttpError>(client->get(QStringLiteral("/me"), {{"authorization", "Bearer tok-1"}})));

    EXPECT_EQ(signOuts, 1);
}

TEST(DeviceHeaders, CleansTheModelNameAndLeavesOutEmptyValues)
{
    const QString printable80 = QString(80, u'a');
    // The name keeps printable ASCII only, without spaces at the ends, and at most 80 characters.
    // So 81 characters lose the last one, and "  Mac", a tab, "mini" and an accented letter become
    // "Macmini", the tab being dropped rather than turned into a space.
    const struct {
        QString version;
        QString model;
        QByteArray expectedVersion;
        QByteArray expectedName;
    } cases[] = {
        {"7", "MacBookPro18,3", "7", "MacBookPro18,3"},
        {"", "Mac", "", "Mac"},
        {"7", printable80 + u'b', "7", printable80.toLatin1()},
        {"7", printable80, "7", printable80.toLatin1()},
        {"7", QStringLiteral("  Mac\tmini\u00e9 "), "7", "Macmini"},
        {"7", QStringLiteral("\u00e9\u4e2d"), "7", ""},
        {"7", "", "7", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model.toStdString());
        const HttpHeaders headers = DeviceHeaders::build(c.version, c.model);
        EXPECT_EQ(headers.value("X-Device-Os"), "macos");
        // A value that is empty, or empty after cleaning, gives no header at all instead of an
        // empty one.
        EXPECT_EQ(headers.contains("X-App-Version"), !c.expectedVersion.isEmpty());
        EXPECT_EQ(headers.value("X-App-Version"), c.expectedVersion);
        EXPECT_EQ(headers.contains("X-Device-Name"), !c.expectedName.isEmpty());
        EXPECT_EQ(headers.value("X-Device-Name"), c.expectedName);
    }
}
