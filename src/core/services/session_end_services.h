#pragma once
// The calls that every session end makes into subsystems that keep something
// for the signed-in user outside this process's memory: the push token on the
// server, and the reminders scheduled on this computer. Tests may override the
// provider to record the calls.
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <memory>

class SessionEndServices {
  public:
    virtual ~SessionEndServices() = default;

    // Removes this device's push token on the server, then locally. Never fails.
    virtual QCoro::Task<void> removePushToken();
    // Cancels the daily and subscription reminders scheduled on this computer.
    virtual QCoro::Task<void> cancelAllReminderNotifications();
};

extern const Provider<std::shared_ptr<SessionEndServices>> sessionEndServicesProvider;
