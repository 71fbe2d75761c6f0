/*
 * Checks the AuthedHttp calls, which add the stored token to requests for the API's own origin and
 * return the response whatever its status. The fixture points the API address at a local peer,
 * stores "tok-1" and counts session expiries. The remaining tests cover the parts around it: the
 * limit on a whole transfer in HttpTransport, the origin comparison in ApiOrigin and the escaping
 * in UrlEncoding.
 */
#include "core/network/api_origin.h"
#include "core/network/authed_http.h"
#include "core/network/http_error.h"
#include "core/network/http_transport.h"
#include "core/network/session_expiry.h"
#include "core/network/url_encoding.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/signed_in.h"
#include "support/task_failure.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
class AuthedHttpTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // The trailing slash makes the configured address differ in form from the URLs that at()
        // builds, so the tests also show that the origin match does not depend on it.
        pointAt(api.baseUrl() + u'/');
        platform->secureStorage->values.insert("access_token", "tok-1");
        // This callback only counts and leaves the token in storage, so one test can go through
        // several rejections with the same token.
        SessionExpiry::setOnSessionExpired([this]() -> QCoro::Task<void> {
            ++signOuts;
            co_return;
        });
    }
    void TearDown() override { SessionExpiry::setOnSessionExpired({}); }
    QUrl at(const QString& path) const { return QUrl(api.baseUrl() + path); }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer api;
    int signOuts = 0;
};
} // namespace

TEST_F(AuthedHttpTest, AddsOnlyTheBearerTokenAndSendsTheBodyUnchanged)
{
    api.on("PUT", "/templates/3", HttpPeer::json(200, "{}"));

    runTask(AuthedHttp::put(at(QStringLiteral("/templates/3")), {{"Content-Type", "application/json"}},
                            R"({"name":"Loyer"})"));

    const HttpPeer::Request sent = api.lastRequest();
    EXPECT_EQ(sent.header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(sent.body, R"({"name":"Loyer"})");
    // The device headers belong to the interceptor of HttpClient; these calls do not add them.
    EXPECT_FALSE(sent.hasHeader("X-Device-Os"));
    EXPECT_FALSE(sent.hasHeader("X-App-Version"));
}

TEST_F(AuthedHttpTest, KeepsTheCallersAuthorizationAndGivesTheTokenToNoOtherServer)
{
    HttpPeer elsewhere;
    elsewhere.on("GET", "/x", HttpPeer::json(200, "{}"));
    api.on("GET", "/x", HttpPeer::json(200, "{}"));

    // The URL is complete and leads to another port, which is enough to make it another origin
    // even on the same host.
    runTask(AuthedHttp::get(QUrl(elsewhere.baseUrl() + QStringLiteral("/x"))));
    runTask(AuthedHttp::get(at(QStringLiteral("/x")), {{"authorization", "Bearer mine"}}));

    EXPECT_FALSE(elsewhere.lastRequest().hasHeader("Authorization"));
    EXPECT_EQ(api.lastRequest().header("Authorization"), "Bearer mine");
}

TEST_F(AuthedHttpTest, ReturnsEveryStatusAndEndsTheSessionOnlyForTheStoredToken)
{
    // No row throws: a 500 or a 401 comes back as a normal response with its body. The session
    // ends only when the token sent equals the stored one and the body is JSON with the message
    // "Unauthorized", so the bare word does not count.
    const struct {
        const char* name;
        int status;
        QByteArray body;
        HttpHeaders headers;
        int signOuts;
    } cases[] = {
        {"server error", 500, R"({"message":"boom"})", {}, 0},
        {"rejected stored token", 401, R"({"message":"Unauthorized"})", {}, 1},
        {"rejected caller token", 401, R"({"message":"Unauthorized"})", {{"Authorization", "Bearer old"}}, 0},
        {"caller token equal to stored",
         401,
         R"({"message":"Unauthorized"})",
         {{"AUTHORIZATION", "Bearer tok-1"}},
         1},
        {"bare word", 401, "Unauthorized", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is reset for each row, because the two rows that expect 1 would otherwise add
        // up.
        signOuts = 0;
        api.on("DELETE", "/r", HttpPeer::json(c.status, c.body));
        const HttpResponse response = runTask(AuthedHttp::del(at(QStringLiteral("/r")), c.headers));
        EXPECT_EQ(response.statusCode, c.status);
        EXPECT_EQ(response.text(), QString::fromUtf8(c.body));
        EXPECT_EQ(signOuts, c.signOuts);
    }
}

TEST_F(AuthedHttpTest, ATransportFailureReachesTheCaller)
{
    // The peer is destroyed at the closing brace and its port closes with it. Connecting to that
    // number afterwards is refused, without relying on a fixed port being free.
    int closedPort;
    {
        HttpPeer gone;
        closedPort = gone.port();
    }
    const auto error =
        failureOf<HttpError>(AuthedHttp::get(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort))));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), HttpError::Kind::Connection);
}

TEST(HttpTransport, ALimitOnTheWholeTransferEndsAStalledAnswer)
{
    HttpPeer peer;
    HttpPeer::Reply slow = HttpPeer::json(200, "{}");
    // The answer would come after 3000 ms, ten times the limit of 300 ms set below, so the limit
    // has to end the transfer.
    slow.delayMs = 3000;
    peer.on("GET", "/slow", slow);
    HttpTransfer transfer;
    transfer.url = QUrl(peer.baseUrl() + QStringLiteral("/slow"));
    transfer.timeouts.total = 300ms;

    const auto error = failureOf<HttpError>(HttpTransport::perform(HttpTransport::newManager(), transfer));

    ASSERT_TRUE(error);
    // Running out of total time is reported as ReceiveTimeout; there is no separate kind for it in
    // this check.
    EXPECT_EQ(error->kind(), HttpError::Kind::ReceiveTimeout);
}

TEST(ApiOrigin, MatchesOnlyTheSchemeHostAndPortOfApiUrl)
{
    pointAt(QStringLiteral("https://api.zelk.test/v1/"));
    // Host names compare without regard to case, 443 is the default port of https, and wss counts
    // as the same origin as https. The path /v1/ plays no part. A host that merely begins with the
    // API's name is a different host and must not match.
    const struct {
        const char* url;
        bool matches;
    } cases[] = {
        {"https://api.zelk.test/auth/user/1", true},
        {"https://API.zelk.test:443/x", true},
        {"wss://api.zelk.test/socket.io/", true},
        {"http://api.zelk.test/x", false},
        {"https://api.zelk.test:8443/x", false},
        {"https://api.zelk.test.evil.example/x", false},
        {"https://tile.openstreetmap.org/1/2/3.png", false},
        {"file:///etc/passwd", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApiOrigin::matches(QUrl(QString::fromLatin1(c.url))), c.matches) << c.url;
}

TEST(UrlEncoding, KeepsOutsideValuesInsideTheirSegmentOrParameter)
{
    // The slash, question mark and hash would otherwise end the segment, and a bare percent sign
    // would read as the start of an escape. Letters, digits and - _ . ~ stay as they are.
    EXPECT_EQ(UrlEncoding::segment(QStringLiteral("a/b?c#d e%")), QStringLiteral("a%2Fb%3Fc%23d%20e%25"));
    EXPECT_EQ(UrlEncoding::segment(QStringLiteral("abc-1_2.3~")), QStringLiteral("abc-1_2.3~"));
    // The separators between parameters stay bare while the same characters inside a value are
    // escaped. The plus sign must be escaped too, since many servers read it as a space.
    EXPECT_EQ(UrlEncoding::query({{"q", "a+b&c=d"}, {"lang", "fr"}}),
              QStringLiteral("q=a%2Bb%26c%3Dd&lang=fr"));
}

TEST_F(AuthedHttpTest, AStreamedBodyArrivesWholeAndInOrderWhateverItsLength)
{
    QByteArray body;
    // The body is a run of rising numbers, "0,1,2,", so a lost, repeated or swapped piece makes it
    // differ from what was sent. At 3 MiB it is long enough to arrive in more than one piece.
    for (int i = 0; body.size() < 3 * 1024 * 1024; ++i)
        body += QByteArray::number(i) + ',';
    // Not a type the peer compresses: a compressed answer's length is not the body's, and Qt drops it.
    api.on("GET", "/long", HttpPeer::Reply{.body = body, .contentType = "application/octet-stream"});
    api.on("GET", "/missing", HttpPeer::json(404, R"({"message":"no"})"));

    QByteArray received;
    int pieces = 0;
    QSet<qint64> totals;
    const HttpResponse ok =
        runTask(AuthedHttp::getStreamed(at(QStringLiteral("/long")), [&](QByteArrayView bytes, qint64 total) {
            received += bytes.toByteArray();
            ++pieces;
            // A set keeps only distinct totals, so a single entry at the end proves that the
            // announced length never changed between pieces.
            totals.insert(total);
        }));
    EXPECT_EQ(ok.statusCode, 200);
    // The pieces went to the callback alone; bytes stays empty, so a long download is not held
    // twice.
    EXPECT_TRUE(ok.bytes.isEmpty());
    EXPECT_EQ(received, body);
    EXPECT_GT(pieces, 1);
    EXPECT_EQ(totals, QSet<qint64>{body.size()}) << "each piece comes with the announced length";

    bool called = false;
    // A failed status does not stream. Its body is collected in the response, so the caller's
    // callback never mistakes an error message for content.
    const HttpResponse missing = runTask(AuthedHttp::getStreamed(
        at(QStringLiteral("/missing")), [&](QByteArrayView, qint64) { called = true; }));
    EXPECT_EQ(missing.statusCode, 404);
    EXPECT_EQ(missing.bytes, R"({"message":"no"})");
    EXPECT_FALSE(called);
}
