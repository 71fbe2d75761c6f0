#pragma once
// The end-of-session services, recording the calls they get in order.
#include "core/services/session_end_services.h"

#include <QStringList>

class RecordingSessionEnd : public SessionEndServices {
  public:
    QCoro::Task<void> removePushToken() override
    {
        calls.append(QStringLiteral("removePushToken"));
        co_return;
    }
    QCoro::Task<void> cancelAllReminderNotifications() override
    {
        calls.append(QStringLiteral("cancelAllReminderNotifications"));
        co_return;
    }
    QStringList calls;
};
