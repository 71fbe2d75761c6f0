/*
 * Sends failures to one process-wide reporter. install() sets it together with the terminate
 * handler, and caught exceptions come in through reportUncaught(), which the wrapper around
 * detached tasks also uses. Of these paths only the terminate handler ends the process.
 */
#include "core/platform/crash_hooks.h"

#include "core/platform/crash_reporter.h"

#include <QString>
#include <execinfo.h>

namespace {
CrashReporter* g_reporter = nullptr;

// An exception_ptr can only be inspected by rethrowing it. It must not be null here; both callers
// check first.
QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

// Records the stack of the reporting call, at most 64 frames. After a catch, the frames the
// exception unwound are no longer in it.
QString currentStack()
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    QString stack;
    // backtrace_symbols() returns null when it cannot allocate, and the stack is then empty.
    for (int i = 0; symbols && i < count; ++i)
        stack += QString::fromLocal8Bit(symbols[i]) + u'\n';
    // One block holds the array and its strings, so a single free releases both.
    free(symbols);
    return stack;
}

void onTerminate()
{
    if (g_reporter) {
        const std::exception_ptr error = std::current_exception();
        g_reporter->recordError(error ? describe(error) : QStringLiteral("terminate called"), currentStack(),
                                true);
    }
    // A terminate handler must not return.
    std::abort();
}

// Takes the task by value so that this coroutine's frame owns it until it ends. Nobody awaits the
// wrapper, so exceptions have to be caught here.
QCoro::Task<void> guarded(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        CrashHooks::reportUncaught(std::current_exception());
    }
}
} // namespace

void CrashHooks::install(CrashReporter* reporter)
{
    // The pointer is not owned: the reporter must outlive its use here or be replaced by another
    // install().
    g_reporter = reporter;
    std::set_terminate(onTerminate);
}

void CrashHooks::reportUncaught(std::exception_ptr error)
{
    if (g_reporter && error)
        g_reporter->recordError(describe(error), currentStack(), true);
}

void startDetached(QCoro::Task<void> task)
{
    // Tasks start eagerly; a dropped task's frame frees itself when it ends.
    [[maybe_unused]] auto detached = guarded(std::move(task));
}
