/*
 * Checks that an exception escaping a detached coroutine reaches the installed crash reporter
 * while the event loop keeps running, and that a report without a reporter is dropped quietly.
 */
#include "core/platform/crash_hooks.h"
#include "support/platform_doubles.h"

#include <QCoro/QCoroTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The flag is written through a pointer after the suspension, so the caller's variable must
// outlive the wait.
QCoro::Task<void> failLater(bool* resumed)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    *resumed = true;
    throw std::runtime_error("boom in background work");
}
} // namespace

TEST(CrashHooks, DetachedFailureIsRecordedAsFatalAndTheLoopGoesOn)
{
    auto platform = TestPlatform::install();
    CrashHooks::install(platform->crashReporter.get());

    bool resumed = false;
    startDetached(failLater(&resumed));
    EXPECT_FALSE(resumed); // started without waiting

    bool loopStillRuns = false;
    QEventLoop loop;
    // Fires well after the 5 ms failure, so reaching it shows that the loop survived.
    QTimer::singleShot(50, &loop, [&] {
        loopStillRuns = true;
        loop.quit();
    });
    loop.exec();

    EXPECT_TRUE(resumed);
    EXPECT_TRUE(loopStillRuns);
    ASSERT_EQ(platform->crashReporter->errors.size(), 1);
    EXPECT_EQ(platform->crashReporter->errors[0].message, QStringLiteral("boom in background work"));
    EXPECT_TRUE(platform->crashReporter->errors[0].fatal);
}

TEST(CrashHooks, ErrorsBeforeInstallationAreDropped)
{
    // Null removes the reporter that an earlier test may have installed.
    CrashHooks::install(nullptr);
    EXPECT_NO_THROW(CrashHooks::reportUncaught(std::make_exception_ptr(std::runtime_error("early"))));
}
