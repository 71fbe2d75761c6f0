/*
 * Forwards the session-end calls to the messaging service and to the two reminder schedulers
 * current at that moment, and supplies the default object through a provider.
 */
#include "core/services/session_end_services.h"

#include "core/services/firebase_messaging_service.h"
#include "core/services/reminder_notifications.h"
#include "core/services/subscription_reminder_notifications.h"

QCoro::Task<void> SessionEndServices::removePushToken()
{
    co_await FirebaseMessagingService::instance().removeToken();
}

QCoro::Task<void> SessionEndServices::cancelAllReminderNotifications()
{
    // The sweeps run in sequence: the subscription reminders are cancelled once the daily sweep
    // has finished.
    co_await ReminderNotifications::current()->cancelAllReminderNotifications();
    co_await SubscriptionReminderNotifications::current()->cancelSubscriptionReminders();
}

const Provider<std::shared_ptr<SessionEndServices>> sessionEndServicesProvider([](Ref&) {
    return std::make_shared<SessionEndServices>();
});
