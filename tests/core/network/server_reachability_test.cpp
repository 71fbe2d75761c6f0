#include "core/network/authed_http.h"
#include "core/network/server_reachability.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// Sends one GET and forgets its outcome: only what it taught the reachability matters.
void request(const QString& url)
{
    // Failures are expected here, so whatever the request throws is swallowed and the test goes on
    // to read the state.
    try {
        runTask(AuthedHttp::get(QUrl(url)));
    } catch (...) {
    }
}

bool reachable()
{
    return ServerReachability::instance().isReachable();
}
} // namespace

TEST(ServerReachability, TheServerStoppedAndStartedAgainIsUnreachableThenBackOnline)
{
    const auto platform = TestPlatform::install();
    StandInServer& server = StandInServer::shared();
    signInToStandIn();
    const QString wallets = server.baseUrl() + QStringLiteral("/wallet/user/1");
    request(wallets);
    ASSERT_TRUE(reachable());

    // Created after the first request, so the spy counts just the changes that the stop and the
    // restart cause.
    QSignalSpy changes(&ServerReachability::instance(), &ServerReachability::reachableChanged);
    int retries = 0;
    auto context = std::make_unique<QObject>();
    ServerReachability::whenBackOnline(context.get(), [&] { ++retries; });
    auto dropped = std::make_unique<QObject>();
    int droppedRetries = 0;
    ServerReachability::whenBackOnline(dropped.get(), [&] { ++droppedRetries; });

    server.stop();
    request(wallets);
    EXPECT_FALSE(reachable());
    request(wallets);
    ASSERT_EQ(changes.size(), 1) << "one change for two refusals";
    EXPECT_FALSE(changes.first().first().toBool());

    // The context goes while the server is still down, after its retry was registered and before
    // the return that would run it.
    dropped.reset();
    server.start();
    request(wallets);
    EXPECT_TRUE(reachable());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_TRUE(changes.last().first().toBool());
    EXPECT_EQ(retries, 0) << "the retry waits for the event loop";
    // Runs the event loop, where the queued retry is waiting.
    QTest::qWait(1);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(droppedRetries, 0) << "a view gone does not retry";

    request(wallets);
    QTest::qWait(1);
    EXPECT_EQ(retries, 1) << "only a return after a failure counts";
}

TEST(ServerReachability, AnyAnswerCountsAndOnlyTheServersOwnSilenceDoes)
{
    const auto platform = TestPlatform::install();
    HttpPeer api;
    HttpPeer other;
    pointAt(api.baseUrl());
    // Shorter than the 1000 ms delay of the slow replies, so these requests time out.
    AuthedHttp::setTimeout(300ms);
    api.on("GET", "/slow", HttpPeer::Reply{.status = 200, .body = "[]", .delayMs = 1000});
    api.on("GET", "/missing", HttpPeer::json(404, "{}"));
    api.on("GET", "/broken", HttpPeer::json(500, "{}"));
    api.on("GET", "/fine", HttpPeer::json(200, "[]"));
    other.on("GET", "/slow", HttpPeer::Reply{.status = 200, .body = "[]", .delayMs = 1000});

    struct Case {
        QString url;
        bool reachableAfter;
    };
    // The state carries over from row to row, so the order matters. The slow request to the other
    // host expects true because the 404 before it restored the state, and the second slow one sets
    // it back to false for the 500 to restore.
    const Case cases[] = {
        {api.baseUrl() + "/slow", false},   // no answer in time
        {api.baseUrl() + "/missing", true}, // an answer, whatever its status
        {other.baseUrl() + "/slow", true},  // another host says nothing of the server
        {api.baseUrl() + "/slow", false},
        {api.baseUrl() + "/broken", true},
        {QStringLiteral("http://127.0.0.1:1/fine"), true}, // refused, but not the server
    };
    for (const Case& c : cases) {
        request(c.url);
        EXPECT_EQ(reachable(), c.reachableAfter) << c.url.toStdString();
    }
    // The timeout is set by a static call, so the 300 ms must not stay behind for later tests.
    AuthedHttp::setTimeout(30s);
}

TEST(ServerReachability, AFailureOlderThanTheLastAnswerIsIgnored)
{
    const auto platform = TestPlatform::install();
    HttpPeer api;
    pointAt(api.baseUrl());
    api.on("GET", "/fine", HttpPeer::json(200, "[]"));
    // Taken before the request, so it is older than the answer that request gets.
    const auto beforeTheAnswer = ServerReachability::Clock::now();
    request(api.baseUrl() + "/fine");

    ServerReachability::instance().unreachable(QUrl(api.baseUrl() + "/late"), beforeTheAnswer);
    EXPECT_TRUE(reachable());
    // The same failure without a time counts, which shows that the time alone made the difference
    // above.
    ServerReachability::instance().unreachable(QUrl(api.baseUrl() + "/late"));
    EXPECT_FALSE(reachable());
    pointAt(QStringLiteral("http://127.0.0.1:2"));
    EXPECT_TRUE(reachable()) << "nothing is known yet of another server";
}
