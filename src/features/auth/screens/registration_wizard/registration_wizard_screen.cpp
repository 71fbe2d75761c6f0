/*
 * Shows four sign-up pages in one stack and, after the last, registers the account and opens a
 * session. The steps know nothing of each other: they call back into the wizard, which moves
 * m_step and the visible page together. Their answers are read from the shared form provider at
 * submission, and that form is reset once the account exists. m_submitting blocks a second
 * submission and back actions for as long as a request runs. Failures of registration and of
 * session start end in the same message, after which the user can try again.
 */
#include "features/auth/screens/registration_wizard/registration_wizard_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/services/auth_service.h"
#include "core/services/auth_service_providers.h"
#include "core/services/auth_storage_service_provider.h"
#include "core/utils/app_error_mapper.h"
#include "features/auth/providers/registration_form_provider.h"
#include "features/auth/screens/registration_wizard/country_step_screen.h"
#include "features/auth/screens/registration_wizard/details_step_screen.h"
#include "features/auth/screens/registration_wizard/email_step_screen.h"
#include "features/auth/screens/registration_wizard/goals_step_screen.h"
#include "features/auth/services/registration_payload.h"
#include "features/auth/services/session_start.h"
#include "ui/navigation/router.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

// Submitting wins over the step: (0, true) gives Ignore, (0, false) gives ClosePage and (2, false)
// gives PreviousStep. It is static and reads no member, so the rule can be checked without
// building a page.
RegistrationWizardScreen::BackAction RegistrationWizardScreen::backActionFor(int step, bool submitting)
{
    if (submitting)
        return BackAction::Ignore;
    return step == 0 ? BackAction::ClosePage : BackAction::PreviousStep;
}

RegistrationWizardScreen::RegistrationWizardScreen(Router& router, QWidget* parent)
    : QWidget(parent), m_router(router), m_steps(new QStackedWidget)
{
    setObjectName(QStringLiteral("registrationWizardScreen"));
    const auto next = [this] { nextStep(); };
    const auto previous = [this] { previousStep(); };
    m_email = new EmailStepScreen(router, next);
    m_country = new CountryStepScreen(next, previous);
    m_goals = new GoalsStepScreen(next, previous);
    m_details = new DetailsStepScreen(
        previous, [this] { startDetached(completeRegistration()); }, true);
    // The order of this list sets the stack indices that setStep uses: e-mail is 0 and details is
    // 3, which must stay equal to kLastStep. A step added here needs that constant raised, or
    // nextStep would never reach the last page.
    for (QWidget* step : {static_cast<QWidget*>(m_email), static_cast<QWidget*>(m_country),
                          static_cast<QWidget*>(m_goals), static_cast<QWidget*>(m_details)})
        m_steps->addWidget(step);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_steps);
    // The back arrows of the steps ask for a back action: the wizard decides.
    router.setPopGuard(this, [this] {
        switch (backActionFor(m_step, m_submitting)) {
        case BackAction::ClosePage:
            return true;
        case BackAction::PreviousStep:
            // The step changes inside the guard itself, and false then keeps the page open.
            previousStep();
            return false;
        case BackAction::Ignore:
            return false;
        }
        return false;
    });
}

QWidget* RegistrationWizardScreen::currentStepWidget() const
{
    return m_steps->currentWidget();
}

// At the last step this does nothing; going further is the task of completeRegistration, which the
// details step starts.
void RegistrationWizardScreen::nextStep()
{
    if (m_step < kLastStep)
        setStep(m_step + 1);
}

// The first step has nothing before it, so going back from there leaves the wizard.
void RegistrationWizardScreen::previousStep()
{
    if (m_step > 0)
        setStep(m_step - 1);
    else
        m_router.pop();
}

// Has no range check: callers keep the step between 0 and kLastStep.
void RegistrationWizardScreen::setStep(int step)
{
    m_step = step;
    m_steps->setCurrentIndex(step);
}

// Keeps the flag read by the pop guard and the state shown by the details step in agreement, so
// change it through here.
void RegistrationWizardScreen::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    m_details->setSubmitting(submitting);
}

QCoro::Task<void> RegistrationWizardScreen::completeRegistration()
{
    // The flag is set before the first suspension, so a second press during the request ends here
    // and cannot register twice.
    if (m_submitting)
        co_return;
    // The wizard can be destroyed while the coroutine waits; the pointer then turns null, and
    // members must not be touched without testing it.
    QPointer<RegistrationWizardScreen> guard(this);
    Router& router = m_router;
    ProviderContainer& container = ProviderContainer::current();
    // Read once at the start, so an error is worded in the language that was active at submission.
    const QString language = appLanguageCode(container.read(localizationProvider));
    setSubmitting(true);
    // Both awaited stages store their exception here, which lets one block below report either.
    std::exception_ptr failure;
    std::optional<User> registered;
    try {
        // Built inside the try, so an exception while assembling the body is reported like a
        // refused request.
        const QJsonObject body = RegistrationPayload::registerBody(container.read(registrationFormProvider));
        const auto service = container.read(authServiceProvider);
        registered = co_await service->registerUserWithPayload(body);
    } catch (...) {
        failure = std::current_exception();
    }
    // An answer without a token opens no session: the account exists, so the user signs in.
    const bool hasToken = registered && !registered->accessToken.value_or(QString()).isEmpty();
    // A missing token and an empty one count the same. The form is cleared because the account has
    // been created, and the e-mail goes along to the sign-in page.
    if (!failure && registered && !hasToken) {
        if (guard) {
            container.notifier(registrationFormProvider)->reset();
            router.go(QStringLiteral("/auth"),
                      QVariantMap{{QStringLiteral("email"), registered->mail},
                                  {QStringLiteral("message"), QStringLiteral("registered_sign_in")}});
        }
        co_return;
    }
    if (!failure) {
        try {
            const User user = *registered;
            const auto storage = container.read(authStorageServiceProvider);
            // The guard is not tested before this step: once the server has registered the user,
            // the session is started even if the wizard has gone. Only the page work below depends
            // on it.
            co_await SessionStart::begin(user, storage, container);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!guard)
        co_return;
    if (failure) {
        ZelkSnackBar::show(
            this,
            AppErrorMapper::toUserMessage(failure, language,
                                          {QStringLiteral("Registration failed. Please try again."),
                                           QStringLiteral("Inscription impossible. Veuillez réessayer.")}),
            ZelkSnackBar::Tone::Error);
        // Unlocks the back action and the details step for another try; the form has not been
        // reset, so its answers are still there.
        setSubmitting(false);
        co_return;
    }
    const User user = *registered;
    container.notifier(registrationFormProvider)->reset();
    // A missing or empty first name falls back to the part of the e-mail before the first "@", or
    // to the whole text if it has none.
    const QString firstName =
        user.firstName && !user.firstName->isEmpty() ? *user.firstName : user.mail.section(u'@', 0, 0);
    router.go(QStringLiteral("/welcome"), QVariantMap{{QStringLiteral("firstName"), firstName},
                                                      {QStringLiteral("userId"), user.id},
                                                      {QStringLiteral("email"), user.mail},
                                                      {QStringLiteral("isNewUser"), true}});
}
