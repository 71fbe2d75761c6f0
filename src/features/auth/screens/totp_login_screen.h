#pragma once
// The second step of a sign-in with two-factor authentication: the code of an
// authenticator app, or a backup code, exchanged with the challenge token for
// the signed-in user. The page closes with that User as its result (the
// sign-in screen then starts the session), or with nothing when the user goes back.
#include "core/providers/subscription.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <memory>
#include <optional>

class AuthService;
class EntryButton;
class EntryTheme;
class PasteCodeButton;
class QLabel;
class QLineEdit;
class Router;

class TotpLoginScreen : public QWidget {
    Q_OBJECT
  public:
    TotpLoginScreen(Router& router, QString challengeToken, std::shared_ptr<AuthService> authService,
                    QWidget* parent = nullptr);

    void submit();
    bool isBusy() const { return m_busy; }
    QString errorText() const { return m_errorText.value_or(QString()); }
    QLineEdit* codeField() const { return m_code; }
    EntryButton* verifyButton() const { return m_verify; }
    PasteCodeButton* pasteButton() const { return m_paste; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QCoro::Task<void> runSubmit(QString code);
    void setBusy(bool busy);
    void setErrorText(std::optional<QString> text);
    void retranslate();
    void restyle();

    Router& m_router;
    QString m_challengeToken;
    std::shared_ptr<AuthService> m_authService;
    EntryTheme* m_theme;
    QLabel* m_shield;
    QLabel* m_title;
    QLabel* m_explanation;
    QLineEdit* m_code;
    QLabel* m_error;
    PasteCodeButton* m_paste;
    EntryButton* m_verify;
    bool m_busy = false;
    std::optional<QString> m_errorText;
    Subscription m_language;
};
