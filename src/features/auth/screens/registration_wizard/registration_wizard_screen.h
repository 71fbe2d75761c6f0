#pragma once
// The sign-up page pushed over "/auth": four steps (e-mail, country, goals,
// details), all created when the wizard opens and kept alive while it is open,
// one shown at a time. After the last step it registers the user, starts the
// session and opens "/welcome".
#include <QCoro/QCoroTask>
#include <QWidget>

class CountryStepScreen;
class DetailsStepScreen;
class EmailStepScreen;
class GoalsStepScreen;
class QStackedWidget;
class Router;

class RegistrationWizardScreen : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kLastStep = 3;

    // What a back action does at a step while submitting or not.
    enum class BackAction { ClosePage, PreviousStep, Ignore };
    static BackAction backActionFor(int step, bool submitting);

    explicit RegistrationWizardScreen(Router& router, QWidget* parent = nullptr);

    int currentStep() const { return m_step; }
    bool isSubmitting() const { return m_submitting; }
    QWidget* currentStepWidget() const;
    EmailStepScreen* emailStep() const { return m_email; }
    CountryStepScreen* countryStep() const { return m_country; }
    GoalsStepScreen* goalsStep() const { return m_goals; }
    DetailsStepScreen* detailsStep() const { return m_details; }

    void nextStep();
    void previousStep();

  private:
    QCoro::Task<void> completeRegistration();
    void setStep(int step);
    void setSubmitting(bool submitting);

    Router& m_router;
    QStackedWidget* m_steps;
    EmailStepScreen* m_email;
    CountryStepScreen* m_country;
    GoalsStepScreen* m_goals;
    DetailsStepScreen* m_details;
    int m_step = 0;
    bool m_submitting = false;
};
