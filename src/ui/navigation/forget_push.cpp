/*
 * Awaits a push in a detached coroutine that owns the task and drops its result.
 */
#include "ui/navigation/forget_push.h"

#include "core/platform/crash_hooks.h"

namespace {
QCoro::Task<void> awaitClose(QCoro::Task<QVariant> push)
{
    co_await std::move(push);
}
} // namespace

void forgetPush(QCoro::Task<QVariant> push)
{
    startDetached(awaitClose(std::move(push)));
}
