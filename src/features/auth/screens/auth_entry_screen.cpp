/*
 * Checks the two fields, signs the user in and moves on to the home page or to profile completion,
 * with a second-step page in between when the login yields no user yet. Enter in the password
 * field and the button both reach signIn(), which validates and then starts runSignIn() as a
 * detached coroutine. That coroutine can outlive the widget, so it tests a guarded pointer after
 * its waits before it touches a member. m_busy keeps a second attempt out while one runs. Failures
 * become one text in the error box, while validation messages stand under their fields. Texts and
 * colours are set apart, by retranslate() and restyle().
 */
#include "features/auth/screens/auth_entry_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/network/api_providers.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/secure_storage.h"
#include "core/services/auth_service.h"
#include "core/services/auth_storage_service_provider.h"
#include "core/utils/app_error_mapper.h"
#include "core/utils/app_exception.h"
#include "features/auth/screens/forgot_password_email_screen.h"
#include "features/auth/screens/registration_wizard/registration_wizard_screen.h"
#include "features/auth/screens/totp_login_screen.h"
#include "features/auth/services/session_start.h"
#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_fields.h"
#include "features/auth/widgets/entry_theme.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/plain_label.h"
#include "ui/navigation/router.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QColor kBrandBlue(0xFF0A66C2);

// Rethrows the stored exception because its type can only be learned in a handler. An unknown type
// gives an empty text, which errorMessage() turns into its general message. The pointer must not
// be null, as rethrowing a null one is undefined.
QString failureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const AppException& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return {};
    }
}

// Keeps a focused field in sight when the window is short.
class FocusScroller : public QObject {
  public:
    FocusScroller(QScrollArea* area, QObject* parent) : QObject(parent), m_area(area) {}

  protected:
    // Scrolls with a vertical margin of a tenth of the viewport, so in one 600 pixels high the
    // field keeps 60 pixels of space around it. The event is only observed: the base result lets
    // the field handle its focus as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto* field = qobject_cast<QWidget*>(watched))
                m_area->ensureWidgetVisible(field, 0, m_area->viewport()->height() / 10);
        return QObject::eventFilter(watched, event);
    }

  private:
    QScrollArea* m_area;
};
} // namespace

// The widgets are created without a parent and get one as the layouts and the theme take them in.
// The order at the end matters: restyle() needs m_theme, and both it and retranslate() need all
// the labels to exist.
AuthEntryScreen::AuthEntryScreen(Router& router, const QString& initialEmail, const QString& noticeKey,
                                 QWidget* parent)
    : QWidget(parent), m_router(router), m_title(EntryFields::label(30, 800)),
      m_subtitle(EntryFields::label(15, 400)), m_email(EntryFields::field(QStringLiteral("emailField"))),
      m_emailError(EntryFields::label(12, 400)),
      m_password(EntryFields::passwordField(QStringLiteral("passwordField"))),
      m_passwordError(EntryFields::label(12, 400)), m_errorBox(new QFrame),
      m_errorLabel(EntryFields::label(13, 400)), m_signIn(new EntryButton(QString(), 22)),
      m_forgot(new QPushButton), m_signup(new QPushButton), m_signupText(EntryFields::label(14, 400))
{
    setObjectName(QStringLiteral("authEntryScreen"));
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(m_title);
    rows->addSpacing(8);
    rows->addWidget(m_subtitle);
    rows->addSpacing(32);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    rows->addWidget(m_email);
    m_emailError->setObjectName(QStringLiteral("emailError"));
    rows->addWidget(m_emailError);
    rows->addSpacing(12);
    rows->addWidget(m_password);
    m_passwordError->setObjectName(QStringLiteral("passwordError"));
    rows->addWidget(m_passwordError);
    rows->addSpacing(16);

    m_errorBox->setObjectName(QStringLiteral("signInErrorBox"));
    m_errorBox->setStyleSheet(
        QStringLiteral("QFrame#signInErrorBox{background:#FFEBEE;border:1px solid #EF9A9A;"
                       "border-radius:10px;}QLabel{background:transparent;}"));
    auto* errorRow = new QHBoxLayout(m_errorBox);
    errorRow->setContentsMargins(12, 10, 12, 10);
    errorRow->setSpacing(8);
    auto* errorIcon = new PlainLabel(MaterialIcons::glyph(QStringLiteral("error_outline")));
    errorIcon->setFont(MaterialIcons::font(20));
    errorIcon->setStyleSheet(QStringLiteral("color:#E53935;"));
    errorRow->addWidget(errorIcon, 0, Qt::AlignTop);
    m_errorLabel->setObjectName(QStringLiteral("signInErrorText"));
    m_errorLabel->setStyleSheet(QStringLiteral("color:#D32F2F;"));
    errorRow->addWidget(m_errorLabel, 1);
    // The box and both field messages start hidden, and their hidden state is what isErrorShown(),
    // emailError() and passwordError() later read.
    m_errorBox->hide();
    m_emailError->hide();
    m_passwordError->hide();
    rows->addWidget(m_errorBox);
    rows->addSpacing(16);

    m_signIn->setObjectName(QStringLiteral("signInButton"));
    rows->addWidget(m_signIn);
    rows->addSpacing(12);
    m_forgot->setObjectName(QStringLiteral("forgotPasswordButton"));
    m_forgot->setProperty("variant", QStringLiteral("text"));
    m_forgot->setCursor(Qt::PointingHandCursor);
    rows->addWidget(m_forgot, 0, Qt::AlignHCenter);
    m_signup->setObjectName(QStringLiteral("signupButton"));
    m_signup->setProperty("variant", QStringLiteral("text"));
    m_signup->setCursor(Qt::PointingHandCursor);
    m_signupText->setWordWrap(false);
    m_signupText->setTextFormat(Qt::RichText); // the app's own markup around its escaped texts
    // The label lies on top of the button and would otherwise take the mouse presses; this lets
    // them through, so a click on the text still clicks m_signup.
    m_signupText->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* signupInside = new QHBoxLayout(m_signup);
    signupInside->setContentsMargins(12, 6, 12, 6);
    signupInside->addWidget(m_signupText, 0, Qt::AlignCenter);
    rows->addWidget(m_signup, 0, Qt::AlignHCenter);

    m_scroll = EntryFields::scrollingColumn(column, 400, QMargins(48, 24, 48, 24), true);
    m_theme = new EntryTheme(m_scroll);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_theme);

    auto* scroller = new FocusScroller(m_scroll, this);
    m_email->installEventFilter(scroller);
    m_password->installEventFilter(scroller);

    // textEdited comes from typing only, not from setText(), so filling in initialEmail below does
    // not pass here. Only the sign-in error box is cleared; the messages under the fields stay
    // until signIn() validates again.
    connect(m_email, &QLineEdit::textEdited, this, [this] { clearErrorText(); });
    connect(m_password, &QLineEdit::textEdited, this, [this] { clearErrorText(); });
    DeskKeyboard::keepOwnEnter(m_email);
    // Enter in the first field moves on to the password; only Enter there submits.
    connect(m_email, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, &AuthEntryScreen::signIn);
    connect(m_signIn, &QPushButton::clicked, this, &AuthEntryScreen::signIn);
    connect(m_forgot, &QPushButton::clicked, this, &AuthEntryScreen::forgotPassword);
    connect(m_signup, &QPushButton::clicked, this, &AuthEntryScreen::goToSignup);
    connect(m_theme, &EntryTheme::lookChanged, this, &AuthEntryScreen::restyle);
    // The callback uses this, so the subscription is held by the screen itself. The direct calls
    // below set the first texts and colours.
    m_language = ProviderContainer::current().listen(localizationProvider,
                                                     [this](const auto&, const auto&) { retranslate(); });
    retranslate();
    restyle();
    m_email->setText(initialEmail);
    // The zero timer runs from the event loop, after the constructor has returned and the caller
    // could put the screen in place. With this as its context it does not fire once the screen is
    // destroyed.
    if (!noticeKey.isEmpty())
        QTimer::singleShot(0, this, [this, noticeKey] {
            const AppLocalizations texts = ProviderContainer::current().read(localizationsProvider);
            ZelkSnackBar::show(this, texts.translate(noticeKey));
        });
}

std::optional<QString> AuthEntryScreen::validateEmail(const QString& value)
{
    static const QRegularExpression shape(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("please_enter_email");
    if (!shape.match(trimmed).hasMatch())
        return QStringLiteral("invalid_email");
    return std::nullopt;
}

// The value is not trimmed: spaces may belong to a password, so a single space counts as filled in
// and is sent as typed.
std::optional<QString> AuthEntryScreen::validatePassword(const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("please_enter_password");
    return std::nullopt;
}

// Goes from the most specific cause to the least: keyring trouble, too many attempts, then words
// found in the failure's text, and last a general message. A thrown value that is no
// std::exception leaves the text empty and so ends at the general message.
QString AuthEntryScreen::errorMessage(const std::exception_ptr& failure, const QString& languageCode)
{
    const bool french = languageCode == QStringLiteral("fr");
    std::optional<QString> waiting;
    try {
        std::rethrow_exception(failure);
    } catch (const SecureStorageError&) {
        // The system keyring refused or could not be reached: say so rather than a generic error.
        return zelkText(french, QStringLiteral("secure_storage_unavailable"));
    } catch (const std::exception& error) {
        // Kept in a local and returned after the handlers; when it stays empty, the search by
        // words below decides.
        waiting = AppErrorMapper::tooManyAttemptsMessage(error, languageCode);
    } catch (...) {
    }
    if (waiting)
        return *waiting;
    // Lower case makes the search independent of capitals: "Unauthorized" matches "unauthorized".
    // The credential words are tried before the network ones, so a text holding both is shown as
    // wrong credentials. An unknown user and a wrong password share one message.
    const QString text = failureText(failure).toLower();
    if (text.contains(u"invalid email or password") || text.contains(u"unauthorized") ||
        text.contains(u"user not found"))
        return zelkText(french, QStringLiteral("invalid_credentials_login"));
    if (text.contains(u"network error") || text.contains(u"socket"))
        return zelkText(french, QStringLiteral("network_error_login"));
    return zelkText(french, QStringLiteral("login_unexpected_error"));
}

// isHidden() tells whether the box itself was hidden. isVisible() would also be false while the
// window around it is not on screen.
bool AuthEntryScreen::isErrorShown() const
{
    return !m_errorBox->isHidden();
}

QString AuthEntryScreen::emailError() const
{
    return m_emailError->isHidden() ? QString() : m_emailError->text();
}

QString AuthEntryScreen::passwordError() const
{
    return m_passwordError->isHidden() ? QString() : m_passwordError->text();
}

// Both validators run before the early return, so two bad fields are marked in one go. The same
// lines clear the marks of a field that has become valid.
void AuthEntryScreen::signIn()
{
    if (m_busy)
        return;
    const AppLocalizations texts = ProviderContainer::current().read(localizationsProvider);
    const std::optional<QString> emailProblem = validateEmail(m_email->text());
    const std::optional<QString> passwordProblem = validatePassword(m_password->text());
    m_emailError->setText(emailProblem ? texts.translate(*emailProblem) : QString());
    m_emailError->setVisible(emailProblem.has_value());
    EntryFields::setError(m_email, emailProblem.has_value());
    m_passwordError->setText(passwordProblem ? texts.translate(*passwordProblem) : QString());
    m_passwordError->setVisible(passwordProblem.has_value());
    EntryFields::setError(m_password, passwordProblem.has_value());
    if (emailProblem || passwordProblem)
        return;
    // A QCoro task runs at once up to its first wait, so m_busy is already set when signIn()
    // returns and a second Enter stops at the check above.
    startDetached(runSignIn());
}

// Login, optional second step, session start, then navigation. Each wait may see the screen
// deleted, so afterwards guard is tested before a member is used or a page is opened.
QCoro::Task<void> AuthEntryScreen::runSignIn()
{
    QPointer<AuthEntryScreen> guard(this);
    // Taken as a local reference so that later steps need not go through this to reach the router.
    Router& router = m_router;
    ProviderContainer& container = ProviderContainer::current();
    setBusy(true);
    clearErrorText();
    const QString language = appLanguageCode(container.read(localizationProvider));
    // Shared because the builder of the second-step page holds it too and hands it to that page,
    // which continues the login begun here.
    const auto service =
        std::make_shared<AuthService>(container.read(dioProvider), container.read(apiUrlProvider));
    const QString mail = m_email->text().trimmed();
    const QString password = m_password->text();
    std::exception_ptr failure;
    bool wentBack = false;
    // Locals only across the waits: no temporaries or condition variables live through a suspension.
    try {
        const LoginResult result = co_await service->loginWithPasswordAndSendOtp(mail, language, password);
        // A user means the login is complete. Without one, the challenge token is passed to the
        // second-step page, whose answer must supply the user.
        std::optional<User> user = result.user();
        const QString challenge = result.challengeToken().value_or(QString());
        if (!user && guard) {
            const PageBuilder totpPage = [challenge, service](const RouteMatch&, Router& r) -> QWidget* {
                return new TotpLoginScreen(r, challenge, service);
            };
            const QString pageName = QStringLiteral("totp-login");
            const QVariant answer = co_await router.pushPage(pageName, totpPage);
            // Only an answer that holds exactly a User counts. Anything else, such as an invalid
            // value from a page closed without a result, means the user turned back: no session
            // starts, no error shows, and the form becomes usable again.
            if (answer.isValid() && answer.metaType() == QMetaType::fromType<User>())
                user = answer.value<User>();
            else
                wentBack = true;
        }
        if (guard && user && !wentBack) {
            const User signedIn = *user;
            const auto storage = container.read(authStorageServiceProvider);
            // The session start is awaited before any navigation, and a failure in it lands in the
            // handler below like a failed login. User and storage are locals of the coroutine, so
            // they stay alive through the wait.
            co_await SessionStart::begin(signedIn, storage, container);
            if (guard && SessionStart::needsProfileCompletion(signedIn)) {
                router.replace(QStringLiteral("/complete-profile"),
                               SessionStart::completeProfileExtra(signedIn));
            } else if (guard) {
                // Only the way home waits for this data; a user who must complete the profile has
                // already been sent on without it. The button stays busy meanwhile.
                co_await SessionStart::awaitHomeData(container);
                if (guard)
                    router.go(QStringLiteral("/"));
            }
        }
    } catch (...) {
        // Stored rather than shown here, so that success, turning back and failure all pass the
        // same guard test and the same setBusy(false).
        failure = std::current_exception();
    }
    // With the screen gone there is nowhere to show a failure, and setErrorText() or setBusy()
    // would touch a deleted object.
    if (!guard)
        co_return;
    if (failure)
        setErrorText(errorMessage(failure, language));
    setBusy(false);
}

// Hands over whatever is typed, trimmed but not validated, so the address may be empty or
// incomplete.
void AuthEntryScreen::forgotPassword()
{
    const QString initialEmail = m_email->text().trimmed();
    // The lambda captures nothing on purpose: it is destroyed at the end of this statement, while
    // the coroutine may still wait. Parameters live in the coroutine's own frame, hence the
    // address by value.
    startDetached([](Router& router, QString email) -> QCoro::Task<void> {
        const PageBuilder page = [email](const RouteMatch&, Router& r) -> QWidget* {
            return new ForgotPasswordEmailScreen(r, email);
        };
        const QString name = QStringLiteral("forgot-email");
        co_await router.pushPage(name, page);
    }(m_router, initialEmail));
}

void AuthEntryScreen::goToSignup()
{
    // The router is a parameter here too, not a capture, since the coroutine outlasts the lambda.
    startDetached([](Router& router) -> QCoro::Task<void> {
        const PageBuilder page = [](const RouteMatch&, Router& r) -> QWidget* {
            return new RegistrationWizardScreen(r);
        };
        co_await router.pushPage(QString(), page);
    }(m_router));
}

void AuthEntryScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_signIn->setBusy(busy);
}

// Keeps the stored text and the box in step, so change them only through here. Only nullopt hides
// the box; an empty string would still show it.
void AuthEntryScreen::setErrorText(std::optional<QString> text)
{
    m_errorText = std::move(text);
    m_errorLabel->setText(m_errorText.value_or(QString()));
    m_errorBox->setVisible(m_errorText.has_value());
}

void AuthEntryScreen::clearErrorText()
{
    // This runs at every keystroke, so the label and box are left alone unless an error is stored.
    if (m_errorText)
        setErrorText(std::nullopt);
}

// Runs once at construction and again at each language change, so a new fixed text of the screen
// belongs here.
void AuthEntryScreen::retranslate()
{
    const AppLocalizations texts = ProviderContainer::current().read(localizationsProvider);
    m_title->setText(zelkText(texts.isFrench(), QStringLiteral("log_in")));
    m_subtitle->setText(texts.translate(QStringLiteral("welcome_back")));
    m_email->setPlaceholderText(texts.translate(QStringLiteral("email")));
    m_email->setAccessibleName(m_email->placeholderText());
    m_password->setPlaceholderText(texts.translate(QStringLiteral("password")));
    m_password->setAccessibleName(m_password->placeholderText());
    m_signIn->setLabel(texts.translate(QStringLiteral("login")));
    m_forgot->setText(texts.translate(QStringLiteral("forgot_password")));
    // The label reads its text as rich text, so a < or & in a translation must be escaped or it
    // would be taken as markup. The two-argument arg() fills both places in one pass, so a "%2"
    // inside the first text is not replaced.
    m_signupText->setText(QStringLiteral("%1 <b>%2</b>")
                              .arg(texts.translate(QStringLiteral("dont_have_account")).toHtmlEscaped(),
                                   texts.translate(QStringLiteral("register")).toHtmlEscaped()));
    m_signup->setAccessibleName(m_signupText->text());
    // The button has no text of its own to size it, so its width follows the label plus the two
    // side margins of 12: a label of 200 pixels gives 224. It must come after the new text is set.
    m_signup->setMinimumWidth(m_signupText->sizeHint().width() + 24);
}

// Called at construction and whenever the theme's look changes. On the blue look the sign-in
// button is inverted, white with a blue label; otherwise it takes the accent pair.
void AuthEntryScreen::restyle()
{
    const EntryPalette& palette = m_theme->entryPalette();
    const auto css = &EntryPalette::css;
    m_title->setStyleSheet(QStringLiteral("color:%1;").arg(css(palette.foreground)));
    m_subtitle->setStyleSheet(QStringLiteral("color:%1;").arg(css(palette.secondary)));
    const QString errorColour = QStringLiteral("color:%1;padding:4px 4px 0 4px;").arg(css(palette.error));
    m_emailError->setStyleSheet(errorColour);
    m_passwordError->setStyleSheet(errorColour);
    m_signupText->setStyleSheet(QStringLiteral("color:%1;").arg(css(palette.foreground)));
    // The button keeps its colours while busy: the spinner shows the wait.
    const QColor fill = palette.onBlue ? QColor(Qt::white) : palette.accent;
    const QColor label = palette.onBlue ? kBrandBlue : palette.onAccent;
    m_signIn->setLook({fill, label, fill, label, 54, 12});
}
