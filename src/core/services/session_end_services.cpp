#include "core/services/session_end_services.h"

QCoro::Task<void> SessionEndServices::removePushToken()
{
    co_return;
}

QCoro::Task<void> SessionEndServices::cancelAllReminderNotifications()
{
    co_return;
}

const Provider<std::shared_ptr<SessionEndServices>> sessionEndServicesProvider([](Ref&) {
    return std::make_shared<SessionEndServices>();
});
