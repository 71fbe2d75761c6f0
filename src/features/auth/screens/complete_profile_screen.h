#pragma once
// The screen of "/complete-profile": a signed-in user without a country or a
// money goal answers the country, details (without password) and goals steps;
// the answers go to the server, the session starts again from the answer and
// home opens. Back on the first step goes home without sending anything.
#include <QCoro/QCoroTask>
#include <QWidget>
#include <optional>

class EntryTopBar;
class QVBoxLayout;
class Router;

class CompleteProfileScreen : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kLastStep = 2;

    CompleteProfileScreen(Router& router, qint64 userId, QString email, QString firstName,
                          std::optional<QString> lastName, QWidget* parent = nullptr);

    int currentStep() const { return m_step; }
    bool isBusy() const { return m_busy; }
    QWidget* currentStepWidget() const { return m_current; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();
    QCoro::Task<void> completeProfile();
    void seedForm();
    void showStep(int step);
    void setBusy(bool busy);

    Router& m_router;
    qint64 m_userId;
    QString m_email;
    QString m_firstName;
    std::optional<QString> m_lastName;
    EntryTopBar* m_bar;
    QVBoxLayout* m_slot;
    QWidget* m_current = nullptr;
    int m_step = 0;
    bool m_busy = false;
};
