// The push service waits for the system's APNs token before it asks for the
// registration token (the verdict is one per process, so this program has it
// to itself): ten misses, each followed by a pause, make push unavailable,
// and a later sign-in still registers once the APNs token came.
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

TEST(PushApnsTokenWait, TenMissesMakePushUnavailableAndALaterTokenIsStillRegistered)
{
    const std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer peer;
    peer.on("POST", QStringLiteral("/push-notifications/register-token"), HttpPeer::json(200, "{}"));
    pointAt(peer.baseUrl());
    FakePushMessaging& layer = *platform->pushMessaging;
    layer.available = true;
    layer.status = PushPermission::authorized;
    layer.pushToken = QStringLiteral("device-token-1");
    layer.apnsTokenMisses = 1000;
    constexpr auto retry = 40ms;
    FirebaseMessagingService::setWaits({.verdict = 20s, .apnsTokenRetry = retry});
    FirebaseMessagingService& push = FirebaseMessagingService::instance();

    QElapsedTimer elapsed;
    elapsed.start();
    runTask(push.initialize());
    ASSERT_TRUE(QTest::qWaitFor([&] { return push.verdict().has_value(); }, 10000));
    EXPECT_EQ(push.verdict(), std::optional<bool>(false));
    EXPECT_EQ(layer.apnsTokenRequests, 10);
    // The pause also follows the tenth miss (Qt's timers may fire up to 5 % early).
    EXPECT_GE(elapsed.elapsed(), 10 * retry.count() * 19 / 20);
    EXPECT_EQ(layer.tokenRequests, 0) << "no registration token without the APNs token";
    EXPECT_FALSE(runTask(FirebaseMessagingService::isPushAvailable()));

    // The APNs token comes on the third try of the next sign-in: its token is
    // sent, and the first verdict stays.
    storeSession(QStringLiteral("tok"), QStringLiteral("7"));
    layer.apnsTokenRequests = 0;
    layer.apnsTokenMisses = 2;
    runTask(push.syncTokenAfterLogin());
    EXPECT_EQ(layer.apnsTokenRequests, 3);
    EXPECT_EQ(layer.tokenRequests, 1);
    ASSERT_EQ(peer.requests().size(), 1);
    EXPECT_EQ(peer.lastRequest().path, QStringLiteral("/push-notifications/register-token"));
    EXPECT_EQ(push.verdict(), std::optional<bool>(false));
}
