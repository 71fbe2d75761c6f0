#pragma once
// The sign-in screen of "/auth": e-mail and password, the two-factor step when
// the account asks for it, then the session start and home (or profile
// completion). It also opens password recovery and registration.
#include "core/providers/subscription.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <exception>
#include <optional>

class EntryButton;
class EntryTheme;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class Router;

class AuthEntryScreen : public QWidget {
    Q_OBJECT
  public:
    // `initialEmail` fills the e-mail field; `noticeKey` names a message shown once the screen opens.
    explicit AuthEntryScreen(Router& router, const QString& initialEmail = {}, const QString& noticeKey = {},
                             QWidget* parent = nullptr);

    // The validators' keys: nothing when the value is valid.
    static std::optional<QString> validateEmail(const QString& value);
    static std::optional<QString> validatePassword(const QString& value);
    // The text shown for a failed sign-in, in the language of `languageCode`.
    static QString errorMessage(const std::exception_ptr& failure, const QString& languageCode);

    void signIn();
    void forgotPassword();
    void goToSignup();

    bool isBusy() const { return m_busy; }
    QString errorText() const { return m_errorText.value_or(QString()); }
    bool isErrorShown() const;
    QString emailError() const;
    QString passwordError() const;
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* passwordField() const { return m_password; }
    EntryButton* signInButton() const { return m_signIn; }

  private:
    QCoro::Task<void> runSignIn();
    void setBusy(bool busy);
    void setErrorText(std::optional<QString> text);
    void clearErrorText();
    void retranslate();
    void restyle();

    Router& m_router;
    EntryTheme* m_theme;
    QScrollArea* m_scroll;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLineEdit* m_email;
    QLabel* m_emailError;
    QLineEdit* m_password;
    QLabel* m_passwordError;
    QFrame* m_errorBox;
    QLabel* m_errorLabel;
    EntryButton* m_signIn;
    QPushButton* m_forgot;
    QPushButton* m_signup;
    QLabel* m_signupText;
    bool m_busy = false;
    std::optional<QString> m_errorText;
    Subscription m_language;
};
