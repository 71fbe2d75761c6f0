/*
 * Holds the process-wide notices behind current() and install(). The slot starts with the
 * NotificationService instance and install() replaces null with it, so current() never returns
 * null.
 */
#include "core/services/operation_notices.h"

#include "core/services/notification_service.h"

namespace {
std::shared_ptr<OperationNotices>& installed()
{
    static std::shared_ptr<OperationNotices> notices = NotificationService::instance();
    return notices;
}
} // namespace

std::shared_ptr<OperationNotices> OperationNotices::current()
{
    return installed();
}

void OperationNotices::install(std::shared_ptr<OperationNotices> notices)
{
    installed() = notices ? std::move(notices) : NotificationService::instance();
}
