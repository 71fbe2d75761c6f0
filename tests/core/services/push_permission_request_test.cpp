// Asking for push permission when the main screen first shows (the verdict is
// one per process, so this program has it to itself): the verdict waits for
// the answer, a caller that waited too long hears no without settling it, and
// the notices' permission is asked along with it.
#include "core/services/firebase_messaging_service.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(PushPermissionRequest, AnUnansweredVerdictTimesOutThenAGrantMakesPushAvailable)
{
    const std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer peer;
    pointAt(peer.baseUrl());
    FakePushMessaging& layer = *platform->pushMessaging;
    layer.available = true;
    layer.status = PushPermission::notDetermined;
    layer.permission = true;
    layer.pushToken = QStringLiteral("device-token-1");
    constexpr auto verdictWait = 150ms;
    FirebaseMessagingService::setWaits({.verdict = verdictWait, .apnsTokenRetry = 10ms});
    FirebaseMessagingService& push = FirebaseMessagingService::instance();

    runTask(push.initialize());
    EXPECT_FALSE(push.verdict().has_value()) << "not asked yet: no verdict";
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(runTask(FirebaseMessagingService::isPushAvailable()));
    // Qt's timers may fire up to 5 % early.
    EXPECT_GE(elapsed.elapsed(), verdictWait.count() * 9 / 10);
    EXPECT_FALSE(push.verdict().has_value()) << "the time-out does not settle the verdict";

    runTask(push.requestPermissionIfNeeded());
    EXPECT_EQ(layer.permissionRequests, 1);
    EXPECT_EQ(platform->notifications->permissionRequests, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return push.verdict().has_value(); }, 5000));
    EXPECT_EQ(push.verdict(), std::optional<bool>(true));
    EXPECT_TRUE(runTask(FirebaseMessagingService::isPushAvailable()));

    // Listening started: a second showing of the main screen asks nothing.
    runTask(push.requestPermissionIfNeeded());
    EXPECT_EQ(layer.permissionRequests, 1);
    EXPECT_EQ(platform->notifications->permissionRequests, 1);
}
