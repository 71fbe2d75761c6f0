#pragma once
// Last page of password recovery: the new password, typed twice. After the
// reset every recovery page closes and the sign-in screen shows again.
#include "features/auth/screens/recovery_page.h"

#include <QCoro/QCoroTask>

class ResetPasswordScreen : public RecoveryPage {
    Q_OBJECT
  public:
    ResetPasswordScreen(Router& router, QString email, QString code, QWidget* parent = nullptr);

    void resetPassword();
    QLineEdit* newPasswordField() const { return m_newPassword; }
    QLineEdit* confirmationField() const { return m_confirmation; }

  private:
    QCoro::Task<void> runReset(QString password);
    void retranslate() override;

    QString m_email;
    QString m_code;
    QLineEdit* m_newPassword;
    QLineEdit* m_confirmation;
};
