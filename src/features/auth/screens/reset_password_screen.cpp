/*
 * Checks a new password typed twice and sends it with the e-mail and code the page was given. The
 * button and Enter in the second field lead to the same entry point, which rejects bad input
 * locally before starting the request. Success shows a message and unwinds the recovery pages;
 * failure leaves the page open, with the fields as they were, for another try.
 */
#include "features/auth/screens/reset_password_screen.h"

#include "core/platform/crash_hooks.h"
#include "core/services/auth_service.h"
#include "core/utils/app_error_mapper.h"
#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_fields.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/navigation/router.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

ResetPasswordScreen::ResetPasswordScreen(Router& router, QString email, QString code, QWidget* parent)
    : RecoveryPage(router, QStringLiteral("resetPasswordScreen"), parent), m_email(std::move(email)),
      m_code(std::move(code)),
      m_newPassword(pillField(EntryFields::passwordField(QStringLiteral("newPasswordField")))),
      m_confirmation(pillField(EntryFields::passwordField(QStringLiteral("confirmPasswordField"))))
{
    rows()->addWidget(m_newPassword);
    rows()->addWidget(m_confirmation);
    rows()->addSpacing(8);
    rows()->addWidget(mainButton());
    connect(mainButton(), &QPushButton::clicked, this, &ResetPasswordScreen::resetPassword);
    // Its Enter says what is missing where the main action alone would do nothing.
    DeskKeyboard::keepOwnEnter(m_confirmation);
    connect(m_confirmation, &QLineEdit::returnPressed, this, &ResetPasswordScreen::resetPassword);
    follow();
}

// The checks run from cheap to costly and stop at the first failure, so one message shows at a
// time and no request starts with unusable input.
void ResetPasswordScreen::resetPassword()
{
    if (isBusy())
        return;
    const QString password = m_newPassword->text();
    // The length is in UTF-16 units and nothing is trimmed, so spaces count: 7 units are refused
    // and 8 pass.
    if (password.size() < 8) {
        showMessage(text(QStringLiteral("password_min_8")), false);
        return;
    }
    if (m_confirmation->text() != password) {
        showMessage(text(QStringLiteral("passwords_do_not_match")), false);
        return;
    }
    // The password goes by value, so the coroutine keeps the checked text even if the field
    // changes during the request.
    startDetached(runReset(password));
}

QCoro::Task<void> ResetPasswordScreen::runReset(QString password)
{
    QPointer<ResetPasswordScreen> guard(this);
    // Taken before the wait, because the pops below can remove this page and the loop must not go
    // through it to reach the router.
    Router& navigator = router();
    const QString language = languageCode();
    setBusy(true);
    std::exception_ptr failure;
    try {
        const auto service = authService();
        // Local copies live in the coroutine and stay valid if the page is destroyed during the
        // request.
        const QString email = m_email;
        const QString code = m_code;
        co_await service->resetPasswordWithOtp(email, code, password);
        if (!guard)
            co_return;
        // Shown before the first pop, while the page that issues it is still current.
        showMessage(text(QStringLiteral("password_reset_success")), true);
        // Back to sign-in: every recovery page goes, "forgot-email" last.
        while (navigator.canPop() && navigator.topRouteName() != QStringLiteral("forgot-email"))
            navigator.pop();
        // With two pages above "forgot-email", the loop pops both and this pops the third. If the
        // loop stopped because nothing more could be popped, the name differs and nothing else is
        // removed.
        if (navigator.topRouteName() == QStringLiteral("forgot-email"))
            navigator.pop();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure after the page has gone is dropped, as there is nowhere to show it.
    if (!guard)
        co_return;
    showMessage(
        AppErrorMapper::toUserMessage(failure, language,
                                      {QStringLiteral("Unable to reset password. Please try again."),
                                       QStringLiteral("Réinitialisation impossible. Veuillez réessayer.")}),
        false);
    // Lets resetPassword pass its first check again.
    setBusy(false);
}

void ResetPasswordScreen::retranslate()
{
    setTitle(text(QStringLiteral("reset_password")));
    m_newPassword->setPlaceholderText(text(QStringLiteral("new_password")));
    // The placeholder disappears once text is typed; the accessible name keeps the field
    // identified for screen readers.
    m_newPassword->setAccessibleName(m_newPassword->placeholderText());
    m_confirmation->setPlaceholderText(text(QStringLiteral("confirm_new_password")));
    m_confirmation->setAccessibleName(m_confirmation->placeholderText());
    mainButton()->setLabel(text(QStringLiteral("reset_password")));
}
