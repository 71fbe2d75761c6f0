/*
 * Checks the reset code a user types or pastes and, once the server accepts it, pushes the page
 * for the new password with the address and the code. Pasting, Enter and the main button meet in
 * verifyOtp, which tests the length before runVerify sends the request. Resending runs apart in
 * runResend with its own flag, so it neither sets nor waits for the page's busy state. Both
 * coroutines test a guard before they touch the page after a wait.
 */
#include "features/auth/screens/forgot_password_otp_screen.h"

#include "core/platform/crash_hooks.h"
#include "core/services/auth_service.h"
#include "core/utils/app_error_mapper.h"
#include "core/utils/otp_code_input_formatter.h"
#include "features/auth/screens/reset_password_screen.h"
#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_fields.h"
#include "features/auth/widgets/entry_theme.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/navigation/router.h"
#include "ui/widgets/paste_code_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

ForgotPasswordOtpScreen::ForgotPasswordOtpScreen(Router& router, QString email, QWidget* parent)
    : RecoveryPage(router, QStringLiteral("forgotPasswordOtpScreen"), parent), m_emailText(std::move(email)),
      m_email(EntryFields::label(15, 600)), m_codeLabel(EntryFields::label(14, 500)),
      m_code(pillField(EntryFields::field(QStringLiteral("resetCodeField")))),
      m_paste(new PasteCodeButton(
          [this](const QString& code) {
              // setText does not emit textEdited, so the formatter connected below does not see
              // this text; verifyOtp still tests its length.
              m_code->setText(code);
              verifyOtp();
          },
          true, Qt::white)),
      m_resend(new QPushButton)
{
    m_email->setText(m_emailText);
    m_email->setObjectName(QStringLiteral("recoveryEmailShown"));
    m_code->setInputMethodHints(Qt::ImhDigitsOnly);
    m_resend->setObjectName(QStringLiteral("resendButton"));
    m_resend->setProperty("variant", QStringLiteral("text"));
    m_resend->setCursor(Qt::PointingHandCursor);
    rows()->addWidget(m_email);
    rows()->addSpacing(8);
    rows()->addWidget(m_codeLabel);
    rows()->addWidget(m_code);
    rows()->addWidget(m_paste, 0, Qt::AlignHCenter);
    rows()->addWidget(mainButton());
    rows()->addWidget(m_resend, 0, Qt::AlignHCenter);

    // Digits only, at most six; a pasted text drops in as the code it holds.
    connect(m_code, &QLineEdit::textEdited, this, [this, previous = QString()](const QString& typed) mutable {
        // textEdited reports only the new text, so the closure itself keeps the text left by the
        // last edit in previous and gives the formatter both.
        const TextEditingValue formatted = OtpCodeInputFormatter().formatEditUpdate(
            TextEditingValue::withCaret(previous, int(previous.size())),
            TextEditingValue::withCaret(typed, m_code->cursorPosition()));
        // Writing back only on a difference leaves the caret alone in ordinary typing. setText
        // emits textChanged but not textEdited, so this slot is not entered again; it also moves
        // the caret to the end, which is why the caret is set afterwards.
        if (formatted.text != typed) {
            m_code->setText(formatted.text);
            m_code->setCursorPosition(formatted.selectionEnd);
        }
        previous = formatted.text;
    });
    // Its Enter says what is missing where the main action alone would do nothing.
    DeskKeyboard::keepOwnEnter(m_code);
    connect(m_code, &QLineEdit::returnPressed, this, &ForgotPasswordOtpScreen::verifyOtp);
    connect(mainButton(), &QPushButton::clicked, this, &ForgotPasswordOtpScreen::verifyOtp);
    connect(m_resend, &QPushButton::clicked, this, &ForgotPasswordOtpScreen::resendOtp);
    follow();
}

void ForgotPasswordOtpScreen::verifyOtp()
{
    if (isBusy())
        return;
    const QString code = m_code->text().trimmed();
    // Counted after trimming: " 123456 " has 6 characters left and goes on, while "12345" stops
    // here with a message and no request.
    if (code.size() != 6) {
        showMessage(text(QStringLiteral("invalid_otp")), false);
        return;
    }
    startDetached(runVerify(code));
}

QCoro::Task<void> ForgotPasswordOtpScreen::runVerify(QString code)
{
    QPointer<ForgotPasswordOtpScreen> guard(this);
    Router& navigator = router();
    const QString language = languageCode();
    const QString email = m_emailText;
    setBusy(true);
    // A paste overwrites the field before verifyOtp notices the busy state, so its button is
    // blocked while this code is being checked.
    m_paste->setEnabled(false);
    std::exception_ptr failure;
    try {
        const auto service = authService();
        co_await service->verifyResetOtp(email, code);
        if (!guard)
            co_return;
        // The next page needs the code as well as the address; both are captured by value, so the
        // builder holds no link to this page.
        const PageBuilder page = [email, code](const RouteMatch&, Router& r) -> QWidget* {
            return new ResetPasswordScreen(r, email, code);
        };
        const QString name = QStringLiteral("forgot-reset");
        co_await navigator.pushPage(name, page);
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached after a failure and also after the awaited push completes, so both paths unlock the
    // page again.
    if (!guard)
        co_return;
    if (failure)
        showMessage(AppErrorMapper::toUserMessage(failure, language,
                                                  {QStringLiteral("Unable to verify the code."),
                                                   QStringLiteral("Vérification du code impossible.")}),
                    false);
    setBusy(false);
    m_paste->setEnabled(true);
}

void ForgotPasswordOtpScreen::resendOtp()
{
    if (m_resending)
        return;
    startDetached(runResend());
}

QCoro::Task<void> ForgotPasswordOtpScreen::runResend()
{
    QPointer<ForgotPasswordOtpScreen> guard(this);
    const QString language = languageCode();
    setResending(true);
    std::exception_ptr failure;
    try {
        const auto service = authService();
        const QString email = m_emailText;
        co_await service->forgotPasswordAndSendOtp(email, language);
        if (!guard)
            co_return;
        showMessage(text(QStringLiteral("otp_sent")), true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure)
        showMessage(AppErrorMapper::toUserMessage(failure, language,
                                                  {QStringLiteral("Unable to resend the code."),
                                                   QStringLiteral("Renvoi du code impossible.")}),
                    false);
    setResending(false);
}

void ForgotPasswordOtpScreen::setResending(bool resending)
{
    // The flag is set first because retranslate picks the button's text from it: "sending_otp"
    // while true, "resend" otherwise.
    m_resending = resending;
    m_resend->setEnabled(!resending);
    retranslate();
}

void ForgotPasswordOtpScreen::retranslate()
{
    setTitle(text(QStringLiteral("enter_otp_code")));
    m_codeLabel->setText(text(QStringLiteral("enter_otp_code")));
    m_code->setPlaceholderText(text(QStringLiteral("six_digit_code")));
    m_code->setAccessibleName(m_codeLabel->text());
    mainButton()->setLabel(text(QStringLiteral("verify")));
    m_resend->setText(text(m_resending ? QStringLiteral("sending_otp") : QStringLiteral("resend")));
}

void ForgotPasswordOtpScreen::restyle()
{
    // The base styles the pill field and the main button; the two labels are known to this page
    // only and are coloured here.
    RecoveryPage::restyle();
    const EntryPalette& palette = theme()->entryPalette();
    m_email->setStyleSheet(QStringLiteral("color:%1;").arg(EntryPalette::css(palette.foreground)));
    m_codeLabel->setStyleSheet(QStringLiteral("color:%1;").arg(EntryPalette::css(palette.secondary)));
}
