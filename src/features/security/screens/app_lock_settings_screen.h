#pragma once
// The app-lock settings: switch the lock on or off, change the code (or move
// an older 4-digit PIN to 6 digits), biometrics as a shortcut, and how long
// the application may stay in the background before it locks. Changing the
// code and switching the lock off first ask for the current code.
#include "core/platform/biometrics.h"
#include "core/providers/subscription.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class DeskSettingsRow;
class DeskStatusPill;
class DeskWindowHeader;
class DeskSwitch;
class ProgressSpinner;
class SecurityPageFrame;

class AppLockSettingsScreen : public QWidget {
    Q_OBJECT
  public:
    explicit AppLockSettingsScreen(QWidget* parent = nullptr);
    ~AppLockSettingsScreen() override;

    // In a sheet 680 wide at the full height, as the profile opens its forms.
    static QCoro::Task<void> open(QWidget* context);

    bool isLoading() const { return m_loading; }
    bool isLockEnabled() const { return m_enabled; }
    bool biometricsEnabled() const { return m_biometricsEnabled; }
    bool biometricsAvailable() const { return m_biometricsAvailable; }
    bool isBiometricBusy() const { return m_biometricBusy; }
    int grace() const { return m_grace; }
    bool canUpgrade() const { return m_canUpgrade; }
    // Why the settings could not be read; empty when they could.
    QString loadError() const { return m_loadError; }
    // A sheet or dialog of this screen is open, or its outcome still being handled.
    bool isFlowOpen() const { return m_flowOpen; }
    // "Face ID", the fingerprint name or the generic one, after the kinds enrolled.
    QString biometricLabel() const;

    DeskWindowHeader* header() const;
    DeskStatusPill* statusPill() const { return m_pill; }
    // The rows as shown now; null when absent.
    DeskSettingsRow* enableRow() const { return m_enableRow; }
    DeskSettingsRow* biometricRow() const { return m_biometricRow; }
    DeskSettingsRow* upgradeRow() const { return m_upgradeRow; }
    DeskSettingsRow* changeCodeRow() const { return m_changeCodeRow; }
    DeskSettingsRow* graceRow() const { return m_graceRow; }
    DeskSettingsRow* disableRow() const { return m_disableRow; }
    DeskSwitch* biometricSwitch() const { return m_biometricSwitch; }

    void enableLock();
    void changeCode();
    void disableLock();
    void pickGrace();
    void toggleBiometric(bool on);
    void reload();

  private:
    QCoro::Task<void> load();
    // Opens `builder`'s screen in a sheet at most 420 wide; with `closable`, a
    // close button over its top right corner that gives false.
    QCoro::Task<std::optional<bool>> openFlow(std::function<QWidget*()> builder, bool closable = false);
    QCoro::Task<bool> confirmCurrentCode();
    // A flow of this screen; gives whether the settings are to be read again.
    using Flow = QCoro::Task<bool> (AppLockSettingsScreen::*)();
    // Runs `flow` unless one is open, which keeps further clicks waiting.
    void startFlow(Flow flow);
    QCoro::Task<void> runFlow(Flow flow);
    // Opens the set-up; gives whether a new code was stored.
    QCoro::Task<bool> chooseNewCode();
    QCoro::Task<bool> runChangeCode();
    QCoro::Task<bool> runDisable();
    QCoro::Task<bool> runPickGrace();
    QCoro::Task<void> runToggleBiometric(bool on);
    void showError(std::exception_ptr error);
    void render();
    bool isFrench() const;
    QString text(const QString& key) const;

    bool m_loading = true;
    bool m_enabled = false;
    bool m_biometricsEnabled = false;
    bool m_biometricsAvailable = false;
    QList<BiometricKind> m_kinds;
    bool m_biometricBusy = false;
    int m_grace = 0;
    bool m_canUpgrade = false;
    QString m_loadError;
    // A flow (sheet or dialog) of this screen is open: further clicks wait for it.
    bool m_flowOpen = false;

    SecurityPageFrame* m_frame;
    DeskStatusPill* m_pill = nullptr;
    DeskSettingsRow* m_enableRow = nullptr;
    DeskSettingsRow* m_biometricRow = nullptr;
    DeskSettingsRow* m_upgradeRow = nullptr;
    DeskSettingsRow* m_changeCodeRow = nullptr;
    DeskSettingsRow* m_graceRow = nullptr;
    DeskSettingsRow* m_disableRow = nullptr;
    DeskSwitch* m_biometricSwitch = nullptr;
    Subscription m_language;
};
