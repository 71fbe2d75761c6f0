#pragma once
// The devices the account is signed in on, as the server lists them: this
// device first, then the others with when each was last seen. One other
// device, or all of them, can be signed out after a confirmation.
#include "core/models/device_session.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class HttpResponse;
class SecurityPageFrame;
class SessionApi;

class ConnectedDevicesScreen : public QWidget {
    Q_OBJECT
  public:
    explicit ConnectedDevicesScreen(QWidget* parent = nullptr);
    ~ConnectedDevicesScreen() override;

    bool isBusy() const { return m_busy; }
    bool loadFailed() const { return m_loadFailed; }
    const std::optional<QList<DeviceSession>>& sessions() const { return m_sessions; }
    SecurityPageFrame* frame() const { return m_frame; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    QCoro::Task<void> load();
    QCoro::Task<void> revoke(DeviceSession session);
    QCoro::Task<void> revokeOthers();
    QCoro::Task<void> run(std::function<QCoro::Task<HttpResponse>()> call, QString successKey);
    QCoro::Task<bool> confirm(QString action, QString text, QString title);
    void render();

    std::unique_ptr<SessionApi> m_api;
    SecurityPageFrame* m_frame;
    std::optional<QList<DeviceSession>> m_sessions;
    bool m_loadFailed = false;
    bool m_busy = false;
};

// Pushes the page over the current one.
void openConnectedDevicesScreen();
