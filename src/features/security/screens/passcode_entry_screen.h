#pragma once
// Asks for the app-lock code (a PIN on its keypad, or a password) or the
// biometric check, and tells its opener once one is accepted. Shows the
// waiting period and, where the opener signs out on exhaustion, the attempts
// left. The lock screen and the settings' confirmation both use it; the
// opener removes it, it never closes itself.
#include "core/models/app_lock_method.h"
#include "core/providers/subscription.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>

class DeskButton;
class NumericKeypad;
class PinDots;
class PlainScrollArea;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class PasscodeEntryScreen : public QWidget {
    Q_OBJECT
  public:
    struct Options {
        std::function<void()> onUnlocked;
        QString title;
        std::optional<QString> subtitle = {};
        std::function<void()> onForgotCode = {};
        std::function<void()> onAttemptsExhausted = {};
    };

    explicit PasscodeEntryScreen(Options options, QWidget* parent = nullptr);
    ~PasscodeEntryScreen() override;

    // The lifecycle of the application, as AppLifecycle reports it.
    void onApplicationStateChanged(Qt::ApplicationState state);

    bool isLoaded() const { return m_method.has_value(); }
    std::optional<AppLockMethod> method() const { return m_method; }
    int pinLength() const { return m_pinLength; }
    QString typedDigits() const { return m_digits; }
    bool isBusy() const { return m_busy; }
    // What the last check gave: a wrong code (red dots, "wrong_code"), or no
    // answer from the lock's store (no attempt counted, try again).
    enum class CodeProblem { none, wrongCode, notChecked };
    CodeProblem problem() const { return m_problem; }
    bool hasError() const { return m_problem == CodeProblem::wrongCode; }
    bool isInCooldown() const;
    std::optional<int> remaining() const { return m_remaining; }
    bool offersBiometrics() const { return m_biometricsOffered; }
    bool isConfirmingSignOut() const { return m_confirmingSignOut; }
    // The prompt line and the attempts warning as shown (empty when hidden).
    QString promptText() const;
    QString warningText() const;
    // "30 s" or "15 min" for the waiting time left.
    QString cooldownLabel() const;

    NumericKeypad* keypad() const { return m_keypad; }
    PinDots* dots() const { return m_dots; }
    QLabel* pinError() const { return m_pinError; }
    QLineEdit* passwordField() const { return m_password; }
    QLabel* passwordError() const { return m_passwordError; }
    DeskButton* unlockButton() const { return m_unlock; }
    QPushButton* biometricButton() const { return m_biometric; }
    QPushButton* forgotButton() const { return m_forgot; }
    QPushButton* cancelSignOutButton() const { return m_cancelSignOut; }
    QPushButton* logOutButton() const { return m_logOut; }

    void typeDigit(const QString& digit);
    void backspace();
    void submitPassword();
    void tryBiometrics();
    // The ticker's step: redraws, and ends the ticker with the waiting period.
    void tickCooldown();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QCoro::Task<void> load();
    QCoro::Task<void> submit(QString code);
    QCoro::Task<void> runBiometrics();
    void scheduleAutomaticPrompt();
    void startCooldownTicker();
    void render();
    void restyle();
    bool isFrench() const;
    QString text(const QString& key) const;

    Options m_options;
    std::optional<AppLockMethod> m_method;
    int m_pinLength = 4;
    QString m_digits;
    CodeProblem m_problem = CodeProblem::none;
    bool m_busy = false;
    std::optional<QDateTime> m_lockedUntil;
    std::optional<int> m_remaining;
    bool m_confirmingSignOut = false;
    bool m_biometricsOffered = false;
    bool m_promptRunning = false;
    bool m_promptPending = false;
    bool m_loadFailed = false;
    Qt::ApplicationState m_appState;

    QTimer* m_ticker = nullptr;
    QLabel* m_lockIcon;
    QLabel* m_title;
    QWidget* m_placeholder;
    QLabel* m_prompt;
    QLabel* m_warning;
    QWidget* m_pinArea;
    PinDots* m_dots;
    QLabel* m_pinError; // "Code incorrect" under the red dots
    NumericKeypad* m_keypad;
    QWidget* m_passwordArea;
    QLineEdit* m_password;
    QLabel* m_passwordError;
    DeskButton* m_unlock;
    QPushButton* m_biometric;
    QPushButton* m_forgot;
    QWidget* m_confirmArea;
    PlainScrollArea* m_scroll = nullptr;
    QLabel* m_confirmText;
    QPushButton* m_cancelSignOut;
    QPushButton* m_logOut;
    Subscription m_language;
};
