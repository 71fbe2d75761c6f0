#pragma once
// Step 0 of the registration wizard: the e-mail address. Next asks the server
// whether the address is free (which e-mails a code), then the code page and
// the assistant's presentation are pushed over the wizard; only when both end
// with true is the address stored in the form and the wizard moved on. Next
// on an address that cannot go on (Enter: the button is grey) says why under the field.
#include "features/auth/widgets/registration_step.h"

#include <QCoro/QCoroTask>
#include <functional>

class QLabel;
class QLineEdit;
class Router;

class EmailStepScreen : public RegistrationStep {
    Q_OBJECT
  public:
    EmailStepScreen(Router& router, std::function<void()> onNext, QWidget* parent = nullptr);

    // The address rule, on the text as typed (no trimming).
    static bool isValidEmail(const QString& text);

    void next();
    QLineEdit* emailField() const { return m_email; }
    QString serverMessage() const { return m_serverMessage; }
    bool isLoading() const { return m_loading; }

  private:
    QCoro::Task<void> runNext();
    void setLoading(bool loading);
    void setServerMessage(const QString& message);
    void refreshButton();
    void retranslate() override;
    void restyle() override;

    Router& m_router;
    std::function<void()> m_onNext;
    QLineEdit* m_email;
    QLabel* m_message;
    QString m_serverMessage;
    bool m_valid = false;
    bool m_loading = false;
};
