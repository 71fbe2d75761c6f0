#include "core/services/operation_notices.h"

namespace {
class SilentNotices : public OperationNotices {
  public:
    void showTransactionSuccessNotification(const QString&, const QString&) override {}
    void showTransactionErrorNotification(const QString&, const QString&) override {}
};

std::shared_ptr<OperationNotices>& installed()
{
    static std::shared_ptr<OperationNotices> notices = std::make_shared<SilentNotices>();
    return notices;
}
} // namespace

std::shared_ptr<OperationNotices> OperationNotices::current()
{
    return installed();
}

void OperationNotices::install(std::shared_ptr<OperationNotices> notices)
{
    installed() = notices ? std::move(notices) : std::make_shared<SilentNotices>();
}
