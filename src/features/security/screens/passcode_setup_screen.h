#pragma once
// Chooses the app-lock code: a 6-digit PIN or a password of at least 6
// characters, typed twice. Once both agree the code is stored (which switches
// the lock on) and the page closes with true; closed any other way it gives
// nothing and an existing lock keeps its old code. Serves to enable the lock,
// to change the code and to move an older 4-digit PIN to 6 digits.
#include "core/models/app_lock_method.h"
#include "core/providers/subscription.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class DeskLabel;
class DeskWindowHeader;
class MethodTile;
class NumericKeypad;
class PinDots;
class ProgressSpinner;
class QLineEdit;
class QPushButton;

class PasscodeSetupScreen : public QWidget {
    Q_OBJECT
  public:
    enum class Stage { ChooseMethod, EnterPin, ConfirmPin, EnterPassword, ConfirmPassword };
    static constexpr int kPinLength = 6;
    static constexpr int kMinPasswordLength = 6;

    explicit PasscodeSetupScreen(QWidget* parent = nullptr);
    ~PasscodeSetupScreen() override;

    // Pushes the screen as a full page on the application's router; true
    // once a code was stored.
    static QCoro::Task<bool> pushPage();

    Stage stage() const { return m_stage; }
    bool hasMismatch() const { return m_mismatch; }
    bool isSaving() const { return m_saving; }
    QString typedDigits() const { return m_digits; }
    // Why the last attempt to store the code failed; empty when it did not.
    QString saveError() const { return m_saveError; }

    DeskWindowHeader* header() const { return m_header; }
    MethodTile* pinTile() const { return m_pinTile; }
    MethodTile* passwordTile() const { return m_passwordTile; }
    DeskLabel* stepTitle() const;
    DeskLabel* pinMismatchLabel() const { return m_pinMismatch; }
    DeskLabel* saveErrorLabel() const;
    PinDots* dots() const { return m_dots; }
    NumericKeypad* keypad() const { return m_keypad; }
    QLineEdit* passwordField() const { return m_password; }
    DeskLabel* passwordErrorLabel() const { return m_passwordError; }
    QPushButton* continueButton() const { return m_continue; }

    void chooseMethod(AppLockMethod method);
    void typeDigit(const QString& digit);
    void backspace();
    void submitPassword();

  private:
    void finishPin(const QString& code);
    QCoro::Task<void> save(QString code, AppLockMethod method);
    void render();
    bool isFrench() const;
    QString text(const QString& key) const;

    Stage m_stage = Stage::ChooseMethod;
    QString m_firstEntry;
    bool m_mismatch = false;
    bool m_saving = false;
    QString m_saveError;
    QString m_digits;

    DeskWindowHeader* m_header;
    QWidget* m_chooseArea;
    DeskLabel* m_chooseTitle;
    DeskLabel* m_chooseText;
    MethodTile* m_pinTile;
    MethodTile* m_passwordTile;
    QWidget* m_pinArea;
    DeskLabel* m_pinTitle;
    DeskLabel* m_pinMismatch;
    DeskLabel* m_pinSaveError;
    PinDots* m_dots;
    NumericKeypad* m_keypad;
    QWidget* m_passwordArea;
    DeskLabel* m_passwordTitle;
    QLineEdit* m_password;
    DeskLabel* m_passwordRule;
    DeskLabel* m_passwordError;
    DeskLabel* m_passwordSaveError;
    QPushButton* m_continue;
    ProgressSpinner* m_continueSpinner;
    Subscription m_language;
};
