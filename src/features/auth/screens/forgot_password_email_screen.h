#pragma once
// First page of password recovery: the address to which the reset code goes.
#include "features/auth/screens/recovery_page.h"

#include <QCoro/QCoroTask>

class QLabel;

class ForgotPasswordEmailScreen : public RecoveryPage {
    Q_OBJECT
  public:
    ForgotPasswordEmailScreen(Router& router, QString initialEmail, QWidget* parent = nullptr);

    void sendCode();
    QLineEdit* emailField() const { return m_email; }

  private:
    QCoro::Task<void> runSendCode(QString email);
    void retranslate() override;

    QLabel* m_heading;
    QLineEdit* m_email;
};
