#pragma once
// Whether the second factor is on. Off, it offers the set-up; on, it shows the
// backup codes left and lets the user issue new ones or switch the factor off,
// each time after a current code. A status that cannot be read shows an error
// with a retry rather than an "off" that may be wrong.
#include "core/models/two_factor_status.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <memory>
#include <optional>

class AuthService;
class SecurityPageFrame;

class TwoFactorSettingsScreen : public QWidget {
    Q_OBJECT
  public:
    explicit TwoFactorSettingsScreen(QWidget* parent = nullptr);
    ~TwoFactorSettingsScreen() override;

    bool isLoading() const { return m_loading; }
    bool isBusy() const { return m_busy; }
    const std::optional<TwoFactorStatus>& status() const { return m_status; }
    SecurityPageFrame* frame() const { return m_frame; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    QCoro::Task<void> loadStatus();
    QCoro::Task<void> startSetup();
    QCoro::Task<void> disable();
    QCoro::Task<void> regenerateBackupCodes();
    // Asks for a current code under `title`, then runs `action` with it, the
    // screen busy meanwhile; a failure of the action is shown.
    using CodeAction = QCoro::Task<void> (TwoFactorSettingsScreen::*)(QString code);
    QCoro::Task<void> withCurrentCode(QString title, CodeAction action);
    QCoro::Task<void> disableWith(QString code);
    QCoro::Task<void> regenerateWith(QString code);
    void showError(std::exception_ptr error);
    void render();

    std::shared_ptr<AuthService> m_authService;
    SecurityPageFrame* m_frame;
    bool m_loading = true;
    bool m_busy = false;
    std::optional<TwoFactorStatus> m_status;
};

// Pushes the page over the current one.
void openTwoFactorSettingsScreen();
