#include "core/utils/task_timeout.h"
#include "support/run_task.h"

#include <QCoro/QCoroTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
QCoro::Task<int> answerAfter(std::chrono::milliseconds wait, int value)
{
    co_await QCoro::sleepFor(wait);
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
    EXPECT_THROW(runTask(withTimeout(answerAfter(2s, 6), 50ms)), TaskTimeoutError);
}
