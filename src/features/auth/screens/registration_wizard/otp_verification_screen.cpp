/*
 * Takes a six-digit code by typing, by the paste button or by Enter and Next, and has the server
 * verify it. All of these end in verify, which starts runVerify; a valid code closes the page with
 * true, which whoever pushed it awaits. Typing and pasting send a full code by themselves, and
 * m_lastAutoVerified remembers it so the same one is not sent twice that way. Resending shares
 * m_loading with verifying, so one request runs at a time.
 */
#include "features/auth/screens/registration_wizard/otp_verification_screen.h"

#include "core/localization/text_tables.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "core/services/auth_service.h"
#include "core/services/auth_service_providers.h"
#include "core/utils/otp_code_input_formatter.h"
#include "features/auth/utils/waiting_message.h"
#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_fields.h"
#include "features/auth/widgets/entry_palette.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/theme/app_fonts.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/paste_code_button.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

OtpVerificationScreen::OtpVerificationScreen(QString email, QWidget* parent)
    : RegistrationStep(QStringLiteral("otpVerificationScreen"), Buttons::NextOnly, false, 0.3, parent),
      m_emailText(std::move(email)), m_sentTo(EntryFields::label(15, 400)),
      m_code(EntryFields::field(QStringLiteral("otpField"))), m_paste(new PasteCodeButton(
                                                                  [this](const QString& code) {
                                                                      // setText does not emit textEdited, so codeChanged
                                                                      // does not run for this button. Its work is done
                                                                      // here: the previous text is recorded, and the code
                                                                      // is verified unless it was the last one sent
                                                                      // automatically.
                                                                      m_code->setText(code);
                                                                      m_previousText = code;
                                                                      if (m_lastAutoVerified != code) {
                                                                          m_lastAutoVerified = code;
                                                                          verify();
                                                                      }
                                                                  },
                                                                  true, Qt::white)),
      m_error(EntryFields::label(13, 500)), m_didntReceive(EntryFields::label(14, 400)),
      m_resend(new QPushButton)
{
    m_sentTo->setObjectName(QStringLiteral("otpSentTo"));
    QFont digits = AppFonts::text(28, 700);
    digits.setLetterSpacing(QFont::AbsoluteSpacing, 12);
    m_code->setFont(digits);
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setMaxLength(6);
    m_code->setPlaceholderText(QStringLiteral("000000"));
    m_code->setInputMethodHints(Qt::ImhDigitsOnly);
    m_error->setObjectName(QStringLiteral("otpError"));
    m_error->hide();
    m_resend->setObjectName(QStringLiteral("resendButton"));
    m_resend->setProperty("variant", QStringLiteral("text"));
    m_resend->setCursor(Qt::PointingHandCursor);
    m_didntReceive->setWordWrap(false);

    body()->addWidget(m_sentTo);
    body()->addSpacing(8);
    body()->addWidget(m_code);
    body()->addWidget(m_paste, 0, Qt::AlignHCenter);
    body()->addWidget(m_error);
    auto* resendRow = new QHBoxLayout;
    resendRow->addStretch();
    resendRow->addWidget(m_didntReceive);
    resendRow->addWidget(m_resend);
    resendRow->addStretch();
    body()->addLayout(resendRow);

    // textEdited fires for the user's edits only, so the setText inside codeChanged does not call
    // it again.
    connect(m_code, &QLineEdit::textEdited, this, [this] { codeChanged(); });
    // Its Enter says what is missing where the main action alone would do nothing.
    DeskKeyboard::keepOwnEnter(m_code);
    connect(m_code, &QLineEdit::returnPressed, this, &OtpVerificationScreen::verify);
    connect(nextButton(), &QPushButton::clicked, this, &OtpVerificationScreen::verify);
    connect(m_resend, &QPushButton::clicked, this, &OtpVerificationScreen::resend);
    follow();
    // Gives the buttons their first state: with no code yet, Next is not ready, while resend and
    // paste are enabled.
    setLoading(false);
}

// Sorts the server's text by its words, in any letter case: "OTP Expired" holds "expired" and
// gives the longer advice, while "Wrong code" gives the plain invalid_otp text.
QString OtpVerificationScreen::otpErrorMessage(const QString& serverMessage, const QString& languageCode)
{
    const bool french = languageCode == QStringLiteral("fr");
    const QString lower = serverMessage.toLower();
    if (!lower.contains(u"expired") && !lower.contains(u"no otp"))
        return zelkText(french, QStringLiteral("invalid_otp"));
    // Looked up under the key that also labels the resend button, so the advice names the button
    // as the user sees it.
    const QString resendWord = zelkText(french, QStringLiteral("resend"));
    if (french)
        return QStringLiteral(
                   "Ce code a expiré ou a été mal saisi trop de fois. Demandez un nouveau code avec « ") +
               resendWord + QStringLiteral(" ».");
    return QStringLiteral(
               "This code has expired or was entered incorrectly too many times. Request a new one with \"") +
           resendWord + QStringLiteral("\".");
}

void OtpVerificationScreen::codeChanged()
{
    // Digits only, at most six; a pasted text drops in as the code it holds.
    const QString typed = m_code->text();
    // The formatter compares the text before the edit with the text after it, which is why
    // m_previousText must be kept up to date on every path that changes the field.
    const TextEditingValue formatted = OtpCodeInputFormatter().formatEditUpdate(
        TextEditingValue::withCaret(m_previousText, int(m_previousText.size())),
        TextEditingValue::withCaret(typed, m_code->cursorPosition()));
    if (formatted.text != typed) {
        // Written back only when the formatter changed something, since setText would move the
        // caret for no gain.
        m_code->setText(formatted.text);
        m_code->setCursorPosition(formatted.selectionEnd);
    }
    m_previousText = formatted.text;
    // A shorter code forgets the last one sent. After 123456 was refused, deleting the 6 and
    // typing it again sends it once more.
    if (formatted.text.size() < 6)
        m_lastAutoVerified.clear();
    setErrorText(QString());
    // The loading state does not change here; the call is made to recompute Next from the new
    // length.
    setLoading(m_loading);
    // During a request a full code is not sent and not remembered either, so it can still be sent
    // afterwards with Enter or Next.
    if (formatted.text.size() == 6 && formatted.text != m_lastAutoVerified && !m_loading) {
        m_lastAutoVerified = formatted.text;
        verify();
    }
}

// Does not look at m_lastAutoVerified, so Enter or Next can send a code again that was already
// tried, after a network failure for example.
void OtpVerificationScreen::verify()
{
    if (m_loading)
        return;
    const QString code = m_code->text().trimmed();
    if (code.size() != 6) {
        setErrorText(text(QStringLiteral("please_enter_otp")));
        return;
    }
    startDetached(runVerify(code));
}

// The code is taken by value and the address copied, so both live in the coroutine and outlast the
// page if it closes during the wait.
QCoro::Task<void> OtpVerificationScreen::runVerify(QString code)
{
    QPointer<OtpVerificationScreen> guard(this);
    const QString language = languageCode();
    const QString mail = m_emailText;
    setLoading(true);
    setErrorText(QString());
    std::exception_ptr failure;
    VerifyOtpResponse answer;
    try {
        const auto service = ProviderContainer::current().read(authServiceProvider);
        answer = co_await service->verifyOtp(mail, code);
    } catch (...) {
        failure = std::current_exception();
    }
    // The page may have been closed while the server answered; from here on its members are used.
    if (!guard)
        co_return;
    if (!failure && answer.valid) {
        // Loading is left on after success, so no further request can start while the page closes.
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(true);
        co_return;
    }
    // An exception means no verdict came, so it gives the wait or network text; an answer that is
    // not valid is explained from the server's message.
    if (failure)
        setErrorText(waitingMessage(failure, language).value_or(text(QStringLiteral("network_error"))));
    else
        setErrorText(otpErrorMessage(answer.message, language));
    setLoading(false);
}

void OtpVerificationScreen::resend()
{
    if (m_loading)
        return;
    startDetached(runResend());
}

// Asks for a new code with checkEmail, the request that sent the first one. The code already typed
// stays in the field.
QCoro::Task<void> OtpVerificationScreen::runResend()
{
    QPointer<OtpVerificationScreen> guard(this);
    const QString language = languageCode();
    const QString mail = m_emailText;
    setLoading(true);
    setErrorText(QString());
    std::exception_ptr failure;
    bool exists = false;
    try {
        const auto service = ProviderContainer::current().read(authServiceProvider);
        const CheckEmailResponse answer = co_await service->checkEmail(mail, language);
        exists = answer.exists;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    // Ended before the outcome is shown, since all three outcomes leave the page ready for another
    // try.
    setLoading(false);
    if (failure)
        setErrorText(waitingMessage(failure, language).value_or(text(QStringLiteral("failed_resend_otp"))));
    else if (exists)
        // Registered meanwhile: no code went out, so none is announced.
        setErrorText(text(QStringLiteral("email_already_registered")));
    else
        ZelkSnackBar::show(this, text(QStringLiteral("otp_sent")), ZelkSnackBar::Tone::Success);
}

// Sets every control that depends on a request. Next also needs six characters: five leave it not
// ready even when nothing is running. The code field stays editable throughout.
void OtpVerificationScreen::setLoading(bool loading)
{
    m_loading = loading;
    setButtonsState(m_code->text().size() == 6, true, loading);
    m_resend->setEnabled(!loading);
    m_paste->setEnabled(!loading);
}

// An empty message hides the label, which is how each new edit or request clears the last error.
void OtpVerificationScreen::setErrorText(const QString& message)
{
    m_errorText = message;
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
}

void OtpVerificationScreen::retranslate()
{
    setTitles(text(QStringLiteral("verify_your_email")), QString());
    m_sentTo->setText(text(QStringLiteral("we_sent_code_to")) + u' ' + m_emailText);
    m_code->setAccessibleName(text(QStringLiteral("verify_your_email")));
    m_didntReceive->setText(text(QStringLiteral("didnt_receive_code")));
    m_resend->setText(text(QStringLiteral("resend")));
    nextButton()->setLabel(text(QStringLiteral("next")));
}

void OtpVerificationScreen::restyle()
{
    RegistrationStep::restyle();
    const auto css = &EntryPalette::css;
    m_sentTo->setStyleSheet(QStringLiteral("color:%1;").arg(css(entryPalette().secondary)));
    m_didntReceive->setStyleSheet(QStringLiteral("color:%1;").arg(css(entryPalette().secondary)));
    m_error->setStyleSheet(QStringLiteral("color:%1;padding:0 4px;").arg(css(entryPalette().error)));
    // Starts from the button's present font, so only the weight changes and its family and size
    // stay.
    QFont bold = m_resend->font();
    bold.setBold(true);
    m_resend->setFont(bold);
}
