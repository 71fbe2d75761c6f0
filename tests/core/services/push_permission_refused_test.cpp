// A refused push permission (the verdict is one per process, so this program
// has it to itself): the notices' permission is still asked, and push is
// unavailable at once, without any token asked.
#include "core/services/firebase_messaging_service.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

TEST(PushPermissionRefused, TheNoticesAreStillAskedAndPushIsUnavailable)
{
    const std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    FakePushMessaging& layer = *platform->pushMessaging;
    layer.available = true;
    layer.status = PushPermission::notDetermined;
    layer.permission = false;
    layer.pushToken = QStringLiteral("device-token-1");
    FirebaseMessagingService& push = FirebaseMessagingService::instance();

    runTask(push.initialize());
    runTask(push.requestPermissionIfNeeded());
    EXPECT_EQ(layer.permissionRequests, 1);
    EXPECT_EQ(platform->notifications->permissionRequests, 1);
    EXPECT_EQ(push.verdict(), std::optional<bool>(false));
    EXPECT_EQ(layer.apnsTokenRequests + layer.tokenRequests, 0);
}
