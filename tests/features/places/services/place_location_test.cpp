/*
 * Checks how the current position is found by running PlaceLocation against a scripted location
 * layer that logs its calls. A table gives, for each situation, the expected issue or position and
 * the exact sequence of questions asked of the system. The last position found is shared by the
 * whole program and carries over from case to case, so the order of the table is part of the test.
 */
#include "core/platform/location_services.h"
#include "features/places/services/place_location.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
// The system's location layer, scripted; records what it was asked.
class ScriptedLocation : public LocationServices {
  public:
    // The call is logged before it may fail, so a failing query still appears in the expected
    // sequence.
    QCoro::Task<bool> isServiceEnabled() override
    {
        calls.append(QStringLiteral("enabled"));
        if (failEnabled)
            throw std::runtime_error("no service bus");
        co_return enabled;
    }
    QCoro::Task<LocationPermission> checkPermission() override
    {
        calls.append(QStringLiteral("check"));
        co_return permission;
    }
    // Answers from its own field, so a case can be denied at the check and granted at the request,
    // or denied at both.
    QCoro::Task<LocationPermission> requestPermission() override
    {
        calls.append(QStringLiteral("request"));
        co_return answer;
    }
    // Logs the time limit in milliseconds: a limit of 10 seconds reads "fix 10000", so the table
    // also pins the limit used.
    QCoro::Task<GeoPosition> currentPosition(std::chrono::milliseconds timeout) override
    {
        calls.append(QStringLiteral("fix %1").arg(timeout.count()));
        if (!fix)
            throw std::runtime_error("time-out");
        co_return *fix;
    }
    QCoro::Task<std::optional<GeoPosition>> lastKnownPosition() override
    {
        calls.append(QStringLiteral("last"));
        if (failLast)
            throw std::runtime_error("no last position");
        co_return last;
    }

    bool enabled = true;
    bool failEnabled = false;
    LocationPermission permission = LocationPermission::whileInUse;
    LocationPermission answer = LocationPermission::denied;
    std::optional<GeoPosition> fix;
    std::optional<GeoPosition> last;
    bool failLast = false;
    QStringList calls;
};

// One row of the table. Either the issue or the position is set, not both, and the calls must
// match in order and number.
struct Case {
    const char* name;
    std::function<void(ScriptedLocation&)> script;
    std::optional<LocationIssue> issue;
    std::optional<GeoPosition> position;
    QStringList calls;
};

// Gives each case a new double with an empty call log and default answers, so nothing scripted for
// one case leaks into the next.
std::shared_ptr<ScriptedLocation> installLocation(const std::shared_ptr<TestPlatform>& platform)
{
    auto location = std::make_shared<ScriptedLocation>();
    PlatformRegistry registry = platform->registry();
    registry.location = location;
    Platform::install(registry);
    return location;
}
} // namespace

// One program runs these in order: the last position starts empty and only a
// position found fills it.
TEST(PlaceLocation, FollowsThePermissionFlowAndKeepsTheLastPosition)
{
    const auto platform = TestPlatform::install();
    EXPECT_EQ(runTask(PlaceLocation::current()).issue(), LocationIssue::serviceOff);

    const GeoPosition here{-18.9, 47.5};
    const GeoPosition before{-18.8, 47.4};
    // The failures come first, while no position has been kept yet. Then the older position is
    // kept, and the last case replaces it with the newer one.
    const Case cases[] = {
        {"services off",
         [](ScriptedLocation& l) { l.enabled = false; },
         LocationIssue::serviceOff,
         {},
         {"enabled"}},
        {"refused at the one request",
         [](ScriptedLocation& l) { l.permission = LocationPermission::denied; },
         LocationIssue::denied,
         {},
         {"enabled", "check", "request"}},
        {"refused for good",
         [](ScriptedLocation& l) { l.permission = LocationPermission::deniedForever; },
         LocationIssue::denied,
         {},
         {"enabled", "check"}},
        {"a time-out without a last position",
         [](ScriptedLocation&) {},
         LocationIssue::unavailable,
         {},
         {"enabled", "check", "fix 10000", "last"}},
        {"a failing last-position query",
         [](ScriptedLocation& l) { l.failLast = true; },
         LocationIssue::unavailable,
         {},
         {"enabled", "check", "fix 10000", "last"}},
        {"a failing service query",
         [](ScriptedLocation& l) { l.failEnabled = true; },
         LocationIssue::unavailable,
         {},
         {"enabled"}},
        {"a time-out with a last position",
         [&](ScriptedLocation& l) { l.last = before; },
         {},
         before,
         {"enabled", "check", "fix 10000", "last"}},
        {"granted at the request",
         [&](ScriptedLocation& l) {
             // Denied at the check leads to one request. Its answer, not the first check, decides
             // that the fix is asked for.
             l.permission = LocationPermission::denied;
             l.answer = LocationPermission::always;
             l.fix = here;
         },
         {},
         here,
         {"enabled", "check", "request", "fix 10000"}},
    };
    std::optional<GeoPosition> kept;
    for (const Case& c : cases) {
        const auto location = installLocation(platform);
        c.script(*location);
        const LocationResult result = runTask(PlaceLocation::current());
        EXPECT_EQ(result.issue(), c.issue) << c.name;
        EXPECT_EQ(result.position(), c.position) << c.name;
        // Holds when exactly one of the two is present: a result is an issue or a position, never
        // both or neither.
        EXPECT_NE(result.issue().has_value(), result.position().has_value()) << c.name;
        EXPECT_EQ(location->calls, c.calls) << c.name;
        // Failing cases leave the expected value alone, so it stays empty through the first six
        // cases and then follows the two that succeed.
        if (c.position)
            kept = c.position;
        EXPECT_EQ(PlaceLocation::lastPosition(), kept) << c.name;
    }
    // A later failure leaves the last position as it was.
    installLocation(platform)->enabled = false;
    runTask(PlaceLocation::current());
    EXPECT_EQ(PlaceLocation::lastPosition(), here);
}
