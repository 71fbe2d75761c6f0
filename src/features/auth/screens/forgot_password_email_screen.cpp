/*
 * Takes an e-mail address, asks the server to send a reset code to it and then pushes the page
 * where that code is typed. The button and the Enter key both go through sendCode, which checks
 * the input, and the request itself runs in the detached coroutine runSendCode. The busy state
 * spans the request and the awaited push, so a second press in that time does nothing.
 */
#include "features/auth/screens/forgot_password_email_screen.h"

#include "core/platform/crash_hooks.h"
#include "core/services/auth_service.h"
#include "core/utils/app_error_mapper.h"
#include "features/auth/screens/forgot_password_otp_screen.h"
#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_fields.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/navigation/router.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

ForgotPasswordEmailScreen::ForgotPasswordEmailScreen(Router& router, QString initialEmail, QWidget* parent)
    : RecoveryPage(router, QStringLiteral("forgotPasswordEmailScreen"), parent),
      m_heading(EntryFields::label(20, 700)),
      m_email(pillField(EntryFields::field(QStringLiteral("recoveryEmailField"))))
{
    m_email->setText(initialEmail);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    rows()->addWidget(m_heading);
    rows()->addSpacing(8);
    rows()->addWidget(m_email);
    rows()->addSpacing(8);
    rows()->addWidget(mainButton());
    connect(mainButton(), &QPushButton::clicked, this, &ForgotPasswordEmailScreen::sendCode);
    // Its Enter says what is missing where the main action alone would do nothing.
    DeskKeyboard::keepOwnEnter(m_email);
    connect(m_email, &QLineEdit::returnPressed, this, &ForgotPasswordEmailScreen::sendCode);
    // Must come last: it calls retranslate, which writes to the widgets made above.
    follow();
}

void ForgotPasswordEmailScreen::sendCode()
{
    if (isBusy())
        return;
    const QString email = m_email->text().trimmed();
    // Trimming comes first, so a field with only spaces counts as empty. The form of the address
    // is not checked here.
    if (email.isEmpty()) {
        showMessage(text(QStringLiteral("please_enter_email")), false);
        return;
    }
    startDetached(runSendCode(email));
}

// The address is taken by value so that the coroutine frame owns it across the waits; a reference
// would point at sendCode's local, which is gone once the first suspension returns there.
QCoro::Task<void> ForgotPasswordEmailScreen::runSendCode(QString email)
{
    QPointer<ForgotPasswordEmailScreen> guard(this);
    Router& navigator = router();
    const QString language = languageCode();
    setBusy(true);
    std::exception_ptr failure;
    try {
        const auto service = authService();
        co_await service->forgotPasswordAndSendOtp(email, language);
        if (!guard)
            co_return;
        showMessage(text(QStringLiteral("otp_sent")), true);
        // The builder captures the address alone and not this page, so it does not depend on how
        // long this page lives.
        const PageBuilder page = [email](const RouteMatch&, Router& r) -> QWidget* {
            return new ForgotPasswordOtpScreen(r, email);
        };
        const QString name = QStringLiteral("forgot-otp");
        // An exception from the push lands in the same handler as one from the request and is
        // reported the same way.
        co_await navigator.pushPage(name, page);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure)
        showMessage(
            AppErrorMapper::toUserMessage(failure, language,
                                          {QStringLiteral("Unable to send code. Please try again."),
                                           QStringLiteral("Envoi du code impossible. Veuillez réessayer.")}),
            false);
    setBusy(false);
}

void ForgotPasswordEmailScreen::retranslate()
{
    setTitle(text(QStringLiteral("forgot_password")));
    m_heading->setText(text(QStringLiteral("send_reset_code")));
    m_email->setPlaceholderText(text(QStringLiteral("email")));
    m_email->setAccessibleName(m_email->placeholderText());
    mainButton()->setLabel(text(QStringLiteral("send_reset_code")));
}
