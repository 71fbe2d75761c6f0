#pragma once
// The page of the six-digit code e-mailed at sign-up. The sixth digit typed,
// or a pasted code, verifies at once; the page closes with true once the
// server accepts a code, and without result when the user leaves it.
#include "features/auth/widgets/registration_step.h"

#include <QCoro/QCoroTask>

class PasteCodeButton;
class QLabel;
class QLineEdit;

class OtpVerificationScreen : public RegistrationStep {
    Q_OBJECT
  public:
    explicit OtpVerificationScreen(QString email, QWidget* parent = nullptr);

    // The text of a refused code for the server's message, in the language of `languageCode`.
    static QString otpErrorMessage(const QString& serverMessage, const QString& languageCode);

    void verify();
    void resend();
    QString email() const { return m_emailText; }
    QLineEdit* codeField() const { return m_code; }
    QPushButton* resendButton() const { return m_resend; }
    PasteCodeButton* pasteButton() const { return m_paste; }
    QString errorText() const { return m_errorText; }
    bool isLoading() const { return m_loading; }

  private:
    QCoro::Task<void> runVerify(QString code);
    QCoro::Task<void> runResend();
    void codeChanged();
    void setLoading(bool loading);
    void setErrorText(const QString& text);
    void retranslate() override;
    void restyle() override;

    QString m_emailText;
    QLabel* m_sentTo;
    QLineEdit* m_code;
    PasteCodeButton* m_paste;
    QLabel* m_error;
    QLabel* m_didntReceive;
    QPushButton* m_resend;
    QString m_errorText;
    // The last code sent on its own (sixth digit or paste): the same value is not sent twice that way.
    QString m_lastAutoVerified;
    QString m_previousText;
    bool m_loading = false;
};
