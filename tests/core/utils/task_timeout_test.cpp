/*
 * Checks that a time limit passes on a task's value or exception, or throws TaskTimeoutError when
 * the wait is too long.
 */
#include "core/utils/task_timeout.h"
#include "support/run_task.h"

#include <QCoro/QCoroTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// The flag is written through a raw pointer after the sleep, so it must outlive the coroutine,
// even when the caller has stopped waiting.
QCoro::Task<int> answerAfter(std::chrono::milliseconds wait, int value, bool* ended = nullptr)
{
    co_await QCoro::sleepFor(wait);
    if (ended)
        *ended = true;
    if (value < 0)
        throw AppException(QStringLiteral("refused"));
    co_return value;
}
} // namespace

TEST(TaskTimeout, GivesTheTasksOutcomeOrTimesOut)
{
    EXPECT_EQ(runTask(withTimeout(answerAfter(0ms, 4), 2s)), 4);
    EXPECT_EQ(runTask(withTimeout(answerAfter(20ms, 5), 5s)), 5);
    try {
        runTask(withTimeout(answerAfter(10ms, -1), 5s));
        ADD_FAILURE() << "no failure";
    } catch (const AppException& error) {
        EXPECT_EQ(error.message(), "refused");
    }
    // Only the waiting stops: the task still runs to its end (and frees itself).
    bool ended = false;
    EXPECT_THROW(runTask(withTimeout(answerAfter(400ms, 6, &ended), 50ms)), TaskTimeoutError);
    EXPECT_FALSE(ended);
    // Running the event loop lets the abandoned task finish while the local flag it writes to
    // still exists.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 10000));
}
