/*
 * Holds one process-wide notices object: current() hands it out, install() swaps it, and the
 * default passes template messages on to NotificationService.
 */
#include "features/transactions/services/template_notices.h"

#include "core/services/notification_service.h"

namespace {
class DeviceTemplateNotices : public TemplateNotices {
  public:
    QCoro::Task<void> showTemplateSuccessNotification(QString message, QString title) override
    {
        NotificationService::instance()->showTemplateSuccessNotification(message, title);
        co_return;
    }
    QCoro::Task<void> showTemplateErrorNotification(QString message, QString title) override
    {
        NotificationService::instance()->showTemplateErrorNotification(message, title);
        co_return;
    }
};

std::shared_ptr<TemplateNotices> deviceNotices()
{
    static const std::shared_ptr<TemplateNotices> notices = std::make_shared<DeviceTemplateNotices>();
    return notices;
}

// Returned by reference so that install() can overwrite the slot.
std::shared_ptr<TemplateNotices>& installed()
{
    static std::shared_ptr<TemplateNotices> notices = deviceNotices();
    return notices;
}
} // namespace

std::shared_ptr<TemplateNotices> TemplateNotices::current()
{
    return installed();
}

void TemplateNotices::install(std::shared_ptr<TemplateNotices> notices)
{
    // Callers that already took current() share ownership, so a replaced object lives until they
    // let go of it.
    installed() = notices ? std::move(notices) : deviceNotices();
}
