/*
 * Takes a code, exchanges it together with the challenge token for a user, and closes the page
 * with that user as the result. Enter, the button and a pasted code all go through submit, which
 * drops empty input and calls made during a running check. runSubmit holds the page busy while it
 * waits, then either pops or sorts the failure into a message. That choice also decides whether
 * the typed code is kept. Texts follow the language subscription and colours follow the page's own
 * theme, each through one method that is also called once at construction.
 */
#include "features/auth/screens/totp_login_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/services/auth_service.h"
#include "core/utils/app_error_mapper.h"
#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_fields.h"
#include "features/auth/widgets/entry_theme.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/plain_label.h"
#include "ui/navigation/router.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/paste_code_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

TotpLoginScreen::TotpLoginScreen(Router& router, QString challengeToken,
                                 std::shared_ptr<AuthService> authService, QWidget* parent)
    : QWidget(parent), m_router(router), m_challengeToken(std::move(challengeToken)),
      m_authService(std::move(authService)), m_shield(new PlainLabel), m_title(EntryFields::label(22, 700)),
      m_explanation(EntryFields::label(14, 400)), m_code(EntryFields::field(QStringLiteral("totpCodeField"))),
      m_error(EntryFields::label(12, 400)), m_paste(new PasteCodeButton(
                                                [this](const QString& code) {
                                                    // Setting the text from code does not emit
                                                    // textEdited, so the handler that clears the error
                                                    // stays quiet here; runSubmit clears it instead.
                                                    m_code->setText(code);
                                                    submit();
                                                },
                                                true, Qt::white)),
      m_verify(new EntryButton(QString(), 22))
{
    setObjectName(QStringLiteral("totpLoginScreen"));
    auto* bar = new EntryTopBar;
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    m_shield->setFont(MaterialIcons::font(40));
    // The icon is a character of the icon font, which is why restyle can colour it like text.
    m_shield->setText(MaterialIcons::glyph(QStringLiteral("shield")));
    rows->addWidget(m_shield);
    rows->addSpacing(16);
    rows->addWidget(m_title);
    rows->addSpacing(8);
    rows->addWidget(m_explanation);
    rows->addSpacing(24);
    QFont codeFont = AppFonts::text(22, 600);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    m_code->setFont(codeFont);
    m_code->setAlignment(Qt::AlignCenter);
    // These are hints to an input method and filter nothing: letters of a backup code are
    // accepted, in either case.
    m_code->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText);
    m_code->setStyleSheet(QStringLiteral("font-size:22px;"));
    rows->addWidget(m_code);
    m_error->setObjectName(QStringLiteral("totpError"));
    // A hidden label takes no room in the layout; setErrorText shows it when there is something to
    // say.
    m_error->hide();
    rows->addWidget(m_error);
    rows->addSpacing(8);
    rows->addWidget(m_paste, 0, Qt::AlignHCenter);
    rows->addSpacing(16);
    m_verify->setObjectName(QStringLiteral("totpVerifyButton"));
    rows->addWidget(m_verify);

    auto* page = new QWidget;
    auto* pageRows = new QVBoxLayout(page);
    pageRows->setContentsMargins(0, 0, 0, 0);
    pageRows->setSpacing(0);
    pageRows->addWidget(bar);
    pageRows->addWidget(EntryFields::scrollingColumn(column, 480, QMargins(24, 8, 24, 24), false), 1);
    m_theme = new EntryTheme(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_theme);

    // textEdited fires for the user's typing and not for setText or clear, so an old error goes at
    // the first correction but survives the clearing done after a refusal.
    connect(m_code, &QLineEdit::textEdited, this, [this] {
        if (m_errorText)
            setErrorText(std::nullopt);
    });
    // Its Enter says what is missing where the main action alone would do nothing.
    DeskKeyboard::keepOwnEnter(m_code);
    connect(m_code, &QLineEdit::returnPressed, this, &TotpLoginScreen::submit);
    connect(m_verify, &QPushButton::clicked, this, &TotpLoginScreen::submit);
    connect(m_theme, &EntryTheme::lookChanged, this, &TotpLoginScreen::restyle);
    // The listener captures this page, so the subscription is held as a member beside it. The
    // calls below supply the first texts and colours.
    m_language = ProviderContainer::current().listen(localizationProvider,
                                                     [this](const auto&, const auto&) { retranslate(); });
    retranslate();
    restyle();
}

void TotpLoginScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus is requested once control returns to the event loop, after the showing is done. The
    // field is both the timer's context and a guarded pointer, so nothing runs on it if the page
    // is destroyed first.
    QTimer::singleShot(0, m_code, [code = QPointer<QLineEdit>(m_code)] {
        if (code)
            code->setFocus();
    });
}

// Surrounding spaces, common in pasted text, are removed: " 123456 " is sent as "123456", and
// spaces alone send nothing. The length is not checked, because a backup code is accepted here as
// well.
void TotpLoginScreen::submit()
{
    const QString code = m_code->text().trimmed();
    if (code.isEmpty() || m_busy)
        return;
    startDetached(runSubmit(code));
}

QCoro::Task<void> TotpLoginScreen::runSubmit(QString code)
{
    // Becomes null if the page is destroyed during the request; each path after the wait tests it
    // before touching a member.
    QPointer<TotpLoginScreen> guard(this);
    Router& router = m_router;
    // Set before the wait, so another Enter or click finds m_busy true in submit and is ignored.
    setBusy(true);
    setErrorText(std::nullopt);
    const QString language = appLanguageCode(ProviderContainer::current().read(localizationProvider));
    const bool french = language == QStringLiteral("fr");
    std::exception_ptr failure;
    try {
        const User user = co_await m_authService->verifyLoginTotp(m_challengeToken, code);
        if (!guard)
            co_return;
        // The user travels as a QVariant, the form in which the opener receives the result. The
        // page stays busy, since it is closing and no further try is wanted.
        router.pop(QVariant::fromValue(user));
        co_return;
    } catch (...) {
        // The exception is stored so that sorting it happens outside the handler, after the guard
        // has been tested.
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    // True for the failures recognised by key, where the typed code is of no more use; the
    // fallback branch turns it off.
    bool empty = true;
    if (AppErrorMapper::containsErrorKey(failure, QStringLiteral("TOO_MANY_ATTEMPTS"))) {
        std::optional<QString> waiting;
        try {
            // The stored pointer gives no direct access to the exception, so it is thrown again to
            // get a reference. An exception of another type leaves waiting empty.
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            waiting = AppErrorMapper::tooManyAttemptsMessage(error, language);
        } catch (...) {
        }
        // Uses the specific message when the mapper supplied one, otherwise the general text about
        // too many attempts.
        setErrorText(waiting.value_or(
            zelkText(french, QStringLiteral("too_many_attempts_please_try_again_in_a_few"))));
    } else if (AppErrorMapper::containsErrorKey(failure, QStringLiteral("TOTP_CHALLENGE_EXPIRED"))) {
        // Another code cannot help here: the challenge token is fixed for the life of this page,
        // so the text sends the user back to sign in.
        setErrorText(zelkText(french, QStringLiteral("time_limit_exceeded_go_back_and_sign_in_agai")));
    } else if (AppErrorMapper::containsErrorKey(failure, QStringLiteral("INVALID_TOTP_CODE"))) {
        setErrorText(zelkText(french, QStringLiteral("invalid_code")));
    } else {
        // The code may be right: a transport failure keeps it for another try.
        empty = false;
        setErrorText(
            AppErrorMapper::toUserMessage(failure, language,
                                          {QStringLiteral("Verification failed. Please try again."),
                                           QStringLiteral("Vérification impossible. Veuillez réessayer.")}));
    }
    // Runs after the message is set; the error remains visible beside the empty field until the
    // user types.
    if (empty)
        m_code->clear();
    // Makes the field writable before the focus returns to it.
    setBusy(false);
    // The next try is typed at once, wherever the focus went while the code was checked.
    m_code->setFocus(Qt::OtherFocusReason);
}

// Changes the flag and the three controls together. The paste button must be disabled too, because
// its callback writes into the field even when that is read-only.
void TotpLoginScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_verify->setBusy(busy);
    // Read-only rather than disabled: a disabled field would hand its focus on to the back arrow.
    m_code->setReadOnly(busy);
    m_paste->setEnabled(!busy);
}

// An absent value hides the label and removes the field's error mark. An empty string still counts
// as an error, as presence is tested and not length. The parameter has been moved from after the
// first line, so the rest reads the member.
void TotpLoginScreen::setErrorText(std::optional<QString> text)
{
    m_errorText = std::move(text);
    m_error->setText(m_errorText.value_or(QString()));
    m_error->setVisible(m_errorText.has_value());
    EntryFields::setError(m_code, m_errorText.has_value());
}

void TotpLoginScreen::retranslate()
{
    const AppLocalizations texts = ProviderContainer::current().read(localizationsProvider);
    m_title->setText(texts.translate(QStringLiteral("two_step_verification")));
    m_explanation->setText(texts.translate(QStringLiteral("enter_the_6_digit_code_from_your_authenticat")));
    m_code->setPlaceholderText(texts.translate(QStringLiteral("code")));
    // Reuses the translated placeholder, which is no longer visible once a code is typed, as the
    // name given to screen readers.
    m_code->setAccessibleName(m_code->placeholderText());
    m_verify->setLabel(texts.translate(QStringLiteral("verify_2")));
}

void TotpLoginScreen::restyle()
{
    // The colours come from the theme that wraps this page, so m_theme must exist before the first
    // call. The constructor makes that call at its end and the theme's lookChanged signal repeats
    // it.
    const EntryPalette& palette = m_theme->entryPalette();
    const auto css = &EntryPalette::css;
    m_shield->setStyleSheet(QStringLiteral("color:%1;").arg(css(palette.foreground)));
    m_title->setStyleSheet(QStringLiteral("color:%1;").arg(css(palette.foreground)));
    m_explanation->setStyleSheet(QStringLiteral("color:%1;").arg(css(palette.secondary)));
    m_error->setStyleSheet(QStringLiteral("color:%1;padding:4px 4px 0 4px;").arg(css(palette.error)));
    // The button takes its colours as values rather than as a style sheet, including the pair for
    // its disabled state.
    m_verify->setLook(
        {palette.accent, palette.onAccent, palette.disabledBackground, palette.disabledForeground, 52, 12});
}
