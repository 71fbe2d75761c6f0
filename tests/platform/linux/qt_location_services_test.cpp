#include "core/utils/app_exception.h"
#include "platform/linux/qt_location_services.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

// The machine decides whether a position source exists; either way every
// answer comes, and without a source no fix is claimed.
TEST(QtLocationServices, AnswersWhateverTheSystemHas)
{
    QtLocationServices location;
    const bool enabled = runTask(location.isServiceEnabled());
    EXPECT_EQ(runTask(location.checkPermission()), LocationPermission::whileInUse);
    EXPECT_EQ(runTask(location.requestPermission()), LocationPermission::whileInUse);
    if (!enabled) {
        EXPECT_THROW(runTask(location.currentPosition(std::chrono::milliseconds(200))), AppException);
        EXPECT_FALSE(runTask(location.lastKnownPosition()));
    }
}
