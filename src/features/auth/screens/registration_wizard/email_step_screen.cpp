/*
 * Follows one address from typing to the registration form. Each edit recomputes m_valid and
 * clears the message; Enter and the button both end in next, which either explains a refusal or
 * starts the coroutine runNext. That coroutine awaits the server and then two pushed pages, and
 * after each wait it checks that the step still exists before touching it. m_loading covers the
 * server request and keeps a second one from starting.
 */
#include "features/auth/screens/registration_wizard/email_step_screen.h"

#include "core/network/api_providers.h"
#include "core/platform/crash_hooks.h"
#include "core/services/auth_service.h"
#include "core/services/auth_service_providers.h"
#include "features/auth/providers/registration_form_provider.h"
#include "features/auth/screens/registration_wizard/otp_verification_screen.h"
#include "features/auth/screens/registration_wizard/zelk_ai_intro_screen.h"
#include "features/auth/utils/waiting_message.h"
#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_fields.h"
#include "features/auth/widgets/entry_palette.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/navigation/router.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

EmailStepScreen::EmailStepScreen(Router& router, std::function<void()> onNext, QWidget* parent)
    : RegistrationStep(QStringLiteral("emailStepScreen"), Buttons::NextOnly, true, 0.2, parent),
      m_router(router), m_onNext(std::move(onNext)),
      m_email(EntryFields::field(QStringLiteral("emailField"))), m_message(EntryFields::label(13, 500))
{
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_message->setObjectName(QStringLiteral("emailServerMessage"));
    m_message->hide();
    body()->addWidget(m_email);
    body()->addWidget(m_message);
    connect(m_email, &QLineEdit::textChanged, this, [this](const QString& typed) {
        m_valid = isValidEmail(typed);
        // A message belongs to the address it was given for, so the first edit removes it.
        setServerMessage(QString());
        refreshButton();
    });
    // Its Enter says what is missing where the main action alone would do nothing.
    DeskKeyboard::keepOwnEnter(m_email);
    connect(m_email, &QLineEdit::returnPressed, this, &EmailStepScreen::next);
    connect(nextButton(), &QPushButton::clicked, this, &EmailStepScreen::next);
    follow();
    refreshButton();
}

bool EmailStepScreen::isValidEmail(const QString& text)
{
    static const QRegularExpression shape(
        QStringLiteral("^[A-Za-z0-9_.-]+@([A-Za-z0-9_-]+\\.)+[A-Za-z0-9_-]{2,4}$"));
    return !text.isEmpty() && shape.match(text).hasMatch();
}

void EmailStepScreen::next()
{
    // Enter reaches this method without the button, so the button's state alone would not hold
    // back a second request.
    if (m_loading)
        return;
    // Enter on an address that cannot go on says why, where the grey button alone says nothing.
    if (!m_valid) {
        // Trimming only selects the message: three spaces count as no address, while "ann@" is
        // called invalid.
        setServerMessage(text(m_email->text().trimmed().isEmpty() ? QStringLiteral("please_enter_email")
                                                                  : QStringLiteral("invalid_email")));
        return;
    }
    startDetached(runNext());
}

QCoro::Task<void> EmailStepScreen::runNext()
{
    QPointer<EmailStepScreen> guard(this);
    Router& router = m_router;
    // Copied before the wait, so the address checked, shown on the code page and stored at the end
    // is the same one even if the field is edited meanwhile.
    const QString mail = m_email->text();
    const QString language = languageCode();
    setLoading(true);
    setServerMessage(QString());
    std::exception_ptr failure;
    bool exists = false;
    try {
        const auto service = ProviderContainer::current().read(authServiceProvider);
        const CheckEmailResponse answer = co_await service->checkEmail(mail, language);
        exists = answer.exists;
    } catch (...) {
        // The exception is kept and not handled here, so that the guard below is tested before any
        // widget is used.
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure || exists) {
        // The address taken, a refusal with its wait, or any other failure.
        setServerMessage(
            failure ? waitingMessage(failure, language).value_or(text(QStringLiteral("network_error")))
                    : text(QStringLiteral("email_already_registered")));
        setLoading(false);
        co_return;
    }
    // Cleared before the pages open, so the user who comes back from them without finishing finds
    // a step that can be used again.
    setLoading(false);

    const PageBuilder codePage = [mail](const RouteMatch&, Router&) -> QWidget* {
        return new OtpVerificationScreen(mail);
    };
    const QString unnamed;
    // Waits until the code page closes. Any result but true, such as leaving the page, ends the
    // run with the form untouched.
    const QVariant verified = co_await router.pushPage(unnamed, codePage);
    if (!guard || verified != QVariant(true))
        co_return;
    const PageBuilder introPage = [](const RouteMatch&, Router& r) -> QWidget* {
        // The button callback holds the router and not this step, so it stays usable while the
        // intro page is open even if the step is gone.
        Router* pages = &r;
        return new ZelkAiIntroScreen([pages] { pages->pop(true); });
    };
    const QVariant presented = co_await router.pushPage(unnamed, introPage);
    if (!guard || presented != QVariant(true))
        co_return;
    // Written only after both pages ended with true, and before m_onNext, so the next step finds
    // the address in the form.
    ProviderContainer::current().notifier(registrationFormProvider)->updateEmail(mail);
    if (m_onNext)
        m_onNext();
}

void EmailStepScreen::setLoading(bool loading)
{
    m_loading = loading;
    refreshButton();
}

// The single place that sets the message: the text returned by serverMessage and the label change
// together, and an empty text hides the label so it takes no room.
void EmailStepScreen::setServerMessage(const QString& message)
{
    m_serverMessage = message;
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}

void EmailStepScreen::refreshButton()
{
    setButtonsState(m_valid, true, m_loading);
}

void EmailStepScreen::retranslate()
{
    setTitles(text(QStringLiteral("your_email")), text(QStringLiteral("where_login_code_sent")));
    m_email->setPlaceholderText(text(QStringLiteral("email_address")));
    m_email->setAccessibleName(m_email->placeholderText());
    nextButton()->setLabel(text(QStringLiteral("next")));
}

void EmailStepScreen::restyle()
{
    RegistrationStep::restyle();
    m_message->setStyleSheet(
        QStringLiteral("color:%1;padding:0 4px;").arg(EntryPalette::css(entryPalette().error)));
}
