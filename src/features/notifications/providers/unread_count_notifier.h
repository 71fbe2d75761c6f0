#pragma once
// The signed-in user's unread notification count while something watches it:
// 0 without a stored user (no request), else the server's count, polled again
// every 30 s. A failed first read is the error state (no polling follows); a
// failed poll keeps the last count. Disposing the notifier stops the polling.
#include "core/network/notification_service.h"
#include "core/providers/async_value.h"
#include "core/providers/state_notifier.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <memory>

class QTimer;

class UnreadCountNotifier : public StateNotifier<AsyncValue<int>> {
  public:
    static constexpr std::chrono::milliseconds kDefaultPollInterval{30000};

    explicit UnreadCountNotifier(std::shared_ptr<Network::NotificationService> api);
    ~UnreadCountNotifier() override;

    // The wait between two reads; tests shorten it.
    static void setPollInterval(std::chrono::milliseconds interval);
    static std::chrono::milliseconds pollInterval();

  private:
    QCoro::Task<void> start();
    QCoro::Task<void> poll();

    std::shared_ptr<Network::NotificationService> m_api;
    std::unique_ptr<QTimer> m_timer;
    qint64 m_userId = 0;
    quint64 m_session = 0;
};
