#pragma once
// The screen of "/welcome" after a registration: the greeting over the
// welcome picture, "remember this device" (which writes the session values
// again) and "not now"; both wait for the home data, then open "/setup".
#include "core/providers/subscription.h"

#include <QCoro/QCoroTask>
#include <QPixmap>
#include <QWidget>

class EntryButton;
class QLabel;
class QPushButton;
class Router;

class WelcomeScreen : public QWidget {
    Q_OBJECT
  public:
    WelcomeScreen(Router& router, QString firstName, qint64 userId, QString email, bool isNewUser,
                  QWidget* parent = nullptr);

    void rememberDevice();
    void enterApp();
    bool isBusy() const { return m_busy; }
    QString greeting() const;
    EntryButton* rememberButton() const { return m_remember; }
    QPushButton* notNowButton() const { return m_notNow; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QCoro::Task<void> runRemember();
    QCoro::Task<void> runEnter();
    void setBusy(bool busy);
    void retranslate();

    Router& m_router;
    QString m_firstName;
    qint64 m_userId;
    QString m_email;
    bool m_isNewUser;
    QPixmap m_picture;
    QLabel* m_greeting;
    QLabel* m_question;
    EntryButton* m_remember;
    QPushButton* m_notNow;
    bool m_busy = false;
    Subscription m_language;
};
