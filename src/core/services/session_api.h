#pragma once
// The client of the account's device sessions over the shared HTTP client:
// listing the signed-in devices (adopting a session that predates device
// sessions), signing one or all others out, changing the password, and telling
// the server that this device signs out. HTTP failures reach the caller,
// except for logout, which never fails.
#include "core/models/device_session.h"
#include "core/network/http_response.h"

#include <QCoro/QCoroTask>
#include <memory>

class HttpClient;

class SessionApi {
  public:
    explicit SessionApi(std::shared_ptr<HttpClient> client);

    QCoro::Task<QList<DeviceSession>> list();
    QCoro::Task<HttpResponse> revoke(QString sessionId);
    QCoro::Task<HttpResponse> revokeOthers();
    QCoro::Task<HttpResponse> changePassword(QString currentPassword, QString newPassword);
    QCoro::Task<void> logout();

  private:
    std::shared_ptr<HttpClient> m_client;
};
