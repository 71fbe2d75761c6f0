#pragma once
// Turns the second factor on: asks the server for a new secret, shows it as a
// QR code and as text, and enables the factor with the first code of the
// authenticator app; the backup codes follow. The page closes with true once
// the factor is on, with nothing by its back arrow. While it is open the app
// lock stays suppressed, so reading the code in another app does not lock.
#include "core/models/two_factor_setup.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <exception>
#include <memory>
#include <optional>

class AuthService;
class DeskButton;
class DeskLabel;
class PasteCodeButton;
class ProgressSpinner;
class QLabel;
class QLineEdit;
class QStackedLayout;

class TwoFactorSetupScreen : public QWidget {
    Q_OBJECT
  public:
    explicit TwoFactorSetupScreen(QWidget* parent = nullptr);
    ~TwoFactorSetupScreen() override;

    enum class Stage { Requesting, Failed, Ready };
    Stage stage() const { return m_stage; }
    bool isBusy() const { return m_busy; }
    QString secret() const { return m_setup ? m_setup->secret : QString(); }
    QString errorText() const { return m_error.value_or(QString()); }
    QString failureText() const;
    // Whether the QR picture decoded to an image.
    bool showsQrImage() const;
    QLineEdit* codeField() const { return m_code; }
    DeskButton* enableButton() const { return m_enable; }
    DeskButton* retryButton() const { return m_retry; }
    QWidget* secretTile() const { return m_secretTile; }
    PasteCodeButton* pasteButton() const { return m_paste; }

    // Confirms the code typed: ignored unless it is six characters long and no call runs.
    void confirm();
    void copySecret();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QCoro::Task<void> requestSetup();
    QCoro::Task<void> runConfirm(QString code);
    void showStage(Stage stage);
    void fillReady();
    void refresh();

    std::shared_ptr<AuthService> m_authService;
    Stage m_stage = Stage::Requesting;
    std::optional<TwoFactorSetup> m_setup;
    std::exception_ptr m_failure;
    std::optional<QString> m_error;
    bool m_busy = false;
    QStackedLayout* m_stages;
    DeskLabel* m_failure_label;
    DeskButton* m_retry;
    QLabel* m_qr;
    QLabel* m_secretText;
    QWidget* m_secretTile;
    QLineEdit* m_code;
    DeskLabel* m_errorLabel;
    PasteCodeButton* m_paste;
    DeskButton* m_enable;
    ProgressSpinner* m_spinner;
};
