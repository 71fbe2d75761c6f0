#pragma once
// Second page of password recovery: the six-digit code e-mailed to the user,
// checked before the new password is asked; the code can be sent again.
#include "features/auth/screens/recovery_page.h"

#include <QCoro/QCoroTask>

class PasteCodeButton;
class QLabel;
class QPushButton;

class ForgotPasswordOtpScreen : public RecoveryPage {
    Q_OBJECT
  public:
    ForgotPasswordOtpScreen(Router& router, QString email, QWidget* parent = nullptr);

    void verifyOtp();
    void resendOtp();
    QString email() const { return m_emailText; }
    QLineEdit* codeField() const { return m_code; }
    QPushButton* resendButton() const { return m_resend; }
    PasteCodeButton* pasteButton() const { return m_paste; }
    bool isResending() const { return m_resending; }

  private:
    QCoro::Task<void> runVerify(QString code);
    QCoro::Task<void> runResend();
    void setResending(bool resending);
    void retranslate() override;
    void restyle() override;

    QString m_emailText;
    QLabel* m_email;
    QLabel* m_codeLabel;
    QLineEdit* m_code;
    PasteCodeButton* m_paste;
    QPushButton* m_resend;
    bool m_resending = false;
};
