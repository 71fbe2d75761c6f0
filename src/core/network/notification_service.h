#pragma once
// The REST client of the server's notifications (/notifications), on the
// shared client (API_URL, 30 s time-outs, bearer token, device headers, session
// expiry). Any status outside 200-299, transport failure or body of the wrong
// shape fails the call; nothing is caught here. Ids go into paths and queries
// encoded.
//
// The operation notices shown on the device carry the same class name; this
// one lives in the Network namespace.
#include "core/models/zelk_notification.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>

class HttpClient;

namespace Network {
class NotificationService {
  public:
    explicit NotificationService(std::shared_ptr<HttpClient> client);

    // The user's notifications in the server's order. Throws JsonFormatError
    // when the answer is not a list of notifications.
    QCoro::Task<QList<ZelkNotification>> getAllNotifications(qint64 userId);
    QCoro::Task<QList<ZelkNotification>> getUnreadNotifications(qint64 userId);
    // The integer under "count".
    QCoro::Task<int> getUnreadCount(qint64 userId);
    QCoro::Task<void> markAsRead(qint64 notificationId, qint64 userId);
    QCoro::Task<void> markAllAsRead(qint64 userId);
    QCoro::Task<void> deleteNotification(qint64 notificationId, qint64 userId);

  private:
    std::shared_ptr<HttpClient> m_client;
};
} // namespace Network
