/*
 * Runs the reference-list providers through a fresh container against a local HTTP peer with
 * scripted replies, checking retry timing, the final error and separate results per country. The
 * tests script the peer, subscribe to a provider, await its future with runTask or failureOf, and
 * then count the requests the peer recorded. Those counts tell a retried or repeated request from
 * a reused result.
 */
#include "core/providers/provider_container.h"
#include "core/providers/reference_list_providers.h"
#include "core/utils/app_exception.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/signed_in.h"
#include "support/task_failure.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {
const QByteArray kCountries =
    R"([{"id":1,"name":"Madagascar","code":"MG","dateCreation":"2025-01-01T00:00:00Z","status":"a"}])";

// The account client of a fresh container pointed at the peer.
class ReferenceListProvidersTest : public testing::Test {
  protected:
    // The members are built before this runs, so the peer already has its base URL. It has to come
    // before a test first reads a provider.
    void SetUp() override
    {
        pointAt(api.baseUrl());
    }
    int requestsTo(const QString& path) const
    {
        // Matches the path exactly and ignores the HTTP method. A path that was not requested
        // gives 0.
        int count = 0;
        for (const HttpPeer::Request& request : api.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    // Members are built in declaration order, so the test platform is installed before the
    // container exists, and the container is destroyed before the peer and the platform.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer api;
    ProviderContainer container;
};
} // namespace

TEST_F(ReferenceListProvidersTest, TwoFailuresAreRetriedAfterOneThenTwoSeconds)
{
    // The replies are served in order, so attempts one and two fail and the third succeeds.
    api.on("GET", "/auth/countries",
           QList<HttpPeer::Reply>{HttpPeer::json(500, ""), HttpPeer::json(502, ""),
                                  HttpPeer::json(200, kCountries)});
    const Subscription watching = container.listen(countriesProvider, [](const auto&, const auto&) {});
    QElapsedTimer timer;
    timer.start();

    const QList<Country> countries = runTask(container.future(countriesProvider));

    // The two waits add up to 1 s + 2 s = 3000 ms, so this bound leaves 300 ms of slack. No upper
    // limit is checked.
    EXPECT_GE(timer.elapsed(), 2700); // coarse timers may fire a little early
    ASSERT_EQ(countries.size(), 1);
    EXPECT_EQ(countries[0].code, "MG");
    EXPECT_EQ(requestsTo("/auth/countries"), 3);
    EXPECT_TRUE(container.read(countriesProvider).hasValue());
}

TEST_F(ReferenceListProvidersTest, TheThirdFailureIsTheProvidersError)
{
    // This single reply answers all three attempts, unlike the list of replies in the test above.
    api.on("GET", "/auth/goals-options", HttpPeer::json(500, ""));
    const Subscription watching = container.listen(goalsOptionsProvider, [](const auto&, const auto&) {});

    const auto error = failureOf<AppException>(container.future(goalsOptionsProvider));

    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "Network error fetching goals options");
    // The first request plus two retries. A fourth request would mean the provider went on after
    // reporting its error.
    EXPECT_EQ(requestsTo("/auth/goals-options"), 3);
    EXPECT_TRUE(container.read(goalsOptionsProvider).hasError());
}

TEST_F(ReferenceListProvidersTest, EachCountryHasItsOwnRegions)
{
    api.on(
        "GET", "/auth/states/1",
        HttpPeer::json(
            200,
            R"([{"id":3,"name":"Boeny","idCountry":1,"dateCreation":"2025-01-01T00:00:00Z","status":"a"}])"));
    // An empty array is a successful result with no regions, so it must not be treated as a
    // failure.
    api.on("GET", "/auth/states/2", HttpPeer::json(200, "[]"));
    const Subscription first = container.listen(statesProvider(1), [](const auto&, const auto&) {});
    const Subscription second = container.listen(statesProvider(2), [](const auto&, const auto&) {});

    EXPECT_EQ(runTask(container.future(statesProvider(1))).value(0).name, "Boeny");
    EXPECT_TRUE(runTask(container.future(statesProvider(2))).isEmpty());
    // This awaits country 1 a second time. The count of one request below shows that the first
    // result was reused.
    EXPECT_EQ(runTask(container.future(statesProvider(1))).size(), 1);
    EXPECT_EQ(requestsTo("/auth/states/1"), 1);
    EXPECT_EQ(requestsTo("/auth/states/2"), 1);
}
