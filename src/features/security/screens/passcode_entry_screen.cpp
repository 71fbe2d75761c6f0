/*
 * Asks for the app lock's code, as a PIN on a keypad or a password in a field, or for biometrics.
 * load() reads the lock's settings from AppLockService; typed input then reaches submit(), which
 * verifies it and either reports the unlock or records a failed attempt. Nearly all visible state
 * is derived in render() from the member fields, so methods change fields first and call it after.
 * The screen does not close itself: it calls the opener's callbacks in m_options for unlocking,
 * forgetting the code and running out of attempts. Continuing work checks a QPointer after each
 * wait, since the opener may have removed the screen.
 */
#include "features/security/screens/passcode_entry_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/app_lifecycle.h"
#include "core/platform/clock.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/services/app_lock_service.h"
#include "features/security/widgets/numeric_keypad.h"
#include "features/security/widgets/pin_dots.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_tone.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/plain_scroll_area.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int kAttempts = 3; // the warning shows from this many attempts left

QDateTime now()
{
    // Cooldowns are measured with the platform's clock when there is one, else with the system
    // time.
    const auto& clock = Platform::current().clock;
    return clock ? clock->now() : QDateTime::currentDateTime();
}

QPushButton* textButton(const QString& name)
{
    auto* button = new QPushButton;
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QString css(const QColor& c)
{
    // Includes the alpha channel, which the default name() format drops; the faded colours made
    // with withOpacity() would otherwise come out solid.
    return c.name(QColor::HexArgb);
}
} // namespace

// The application state is read here because stateChanged reports only later changes. The keypad's
// callbacks capture this screen and are used once digits are pressed.
PasscodeEntryScreen::PasscodeEntryScreen(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_appState(AppLifecycle::instance().state()),
      m_lockIcon(new PlainLabel), m_title(new PlainLabel), m_placeholder(new QWidget),
      m_prompt(new PlainLabel), m_warning(new PlainLabel), m_pinArea(new QWidget), m_dots(new PinDots),
      m_pinError(new PlainLabel),
      m_keypad(
          new NumericKeypad([this](const QString& digit) { typeDigit(digit); }, [this] { backspace(); })),
      m_passwordArea(new QWidget), m_password(new QLineEdit), m_passwordError(new PlainLabel),
      m_unlock(new DeskButton({.primary = true})),
      m_biometric(textButton(QStringLiteral("useBiometricsButton"))),
      m_forgot(textButton(QStringLiteral("forgotCodeButton"))), m_confirmArea(new QWidget),
      m_confirmText(new PlainLabel), m_cancelSignOut(textButton(QStringLiteral("cancelSignOutButton"))),
      m_logOut(textButton(QStringLiteral("logOutButton")))
{
    setObjectName(QStringLiteral("passcodeEntryScreen"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The lock screen's panel has a fixed height: what does not fit scrolls.
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 0);
    column->setSpacing(0);
    // This stretch and the equal one below the input areas share the spare height, which centres
    // the block between them. The biometric and forgot buttons stay at the bottom.
    column->addStretch(2);

    m_lockIcon->setFont(MaterialIcons::font(40));
    m_lockIcon->setText(MaterialIcons::glyph(QStringLiteral("lock")));
    m_lockIcon->setAlignment(Qt::AlignCenter);
    column->addWidget(m_lockIcon);
    column->addSpacing(16);
    m_title->setObjectName(QStringLiteral("passcodeTitle"));
    m_title->setFont(AppFonts::text(20, 700));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setText(m_options.title);
    column->addWidget(m_title);
    column->addSpacing(12);

    // Until the method is read: one shimmering line and four dots.
    auto* shapes = new QWidget;
    auto* shapeRows = new QVBoxLayout(shapes);
    shapeRows->setContentsMargins(0, 0, 0, 0);
    shapeRows->setSpacing(36);
    // The shapes are fixed at four dots because the real PIN length is not known until load() has
    // finished.
    shapeRows->addWidget(new SkeletonLine(180, 12), 0, Qt::AlignHCenter);
    auto* dotRow = new QHBoxLayout;
    dotRow->setSpacing(16);
    dotRow->addStretch();
    for (int i = 0; i < 4; ++i)
        dotRow->addWidget(new SkeletonCircle(16));
    dotRow->addStretch();
    shapeRows->addLayout(dotRow);
    auto* placeholderRows = new QVBoxLayout(m_placeholder);
    placeholderRows->setContentsMargins(0, 0, 0, 0);
    placeholderRows->addWidget(new Skeleton(shapes));
    column->addWidget(m_placeholder);

    m_prompt->setObjectName(QStringLiteral("passcodePrompt"));
    m_prompt->setFont(AppFonts::text(14));
    m_prompt->setAlignment(Qt::AlignCenter);
    m_prompt->setWordWrap(true);
    column->addWidget(m_prompt);
    m_warning->setObjectName(QStringLiteral("passcodeWarning"));
    m_warning->setFont(AppFonts::text(13));
    m_warning->setAlignment(Qt::AlignCenter);
    m_warning->setWordWrap(true);
    column->addSpacing(8);
    column->addWidget(m_warning);
    column->addSpacing(24);

    auto* pinRows = new QVBoxLayout(m_pinArea);
    pinRows->setContentsMargins(0, 0, 0, 0);
    pinRows->setSpacing(40);
    auto* dotsAndError = new QVBoxLayout;
    dotsAndError->setSpacing(10);
    dotsAndError->addWidget(m_dots, 0, Qt::AlignHCenter);
    m_pinError->setObjectName(QStringLiteral("passcodePinError"));
    m_pinError->setFont(AppFonts::text(13));
    m_pinError->setAlignment(Qt::AlignCenter);
    // Its line is kept while empty, so that the keypad does not jump.
    m_pinError->setFixedHeight(QFontMetrics(m_pinError->font()).height());
    dotsAndError->addWidget(m_pinError);
    pinRows->addLayout(dotsAndError);
    pinRows->addWidget(m_keypad, 0, Qt::AlignHCenter);
    column->addWidget(m_pinArea);

    auto* passwordRows = new QVBoxLayout(m_passwordArea);
    passwordRows->setContentsMargins(0, 0, 0, 0);
    passwordRows->setSpacing(6);
    m_password->setObjectName(QStringLiteral("passcodePasswordField"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    passwordRows->addWidget(m_password);
    m_passwordError->setObjectName(QStringLiteral("passcodePasswordError"));
    m_passwordError->setFont(AppFonts::text(12));
    passwordRows->addWidget(m_passwordError);
    passwordRows->addSpacing(10);
    m_unlock->setObjectName(QStringLiteral("unlockButton"));
    m_unlock->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_unlock->setMinimumHeight(44);
    passwordRows->addWidget(m_unlock);
    column->addWidget(m_passwordArea);
    // The sign-out question stands where the code is typed, which it replaces while it shows.
    auto* confirmRows = new QVBoxLayout(m_confirmArea);
    confirmRows->setContentsMargins(0, 0, 0, 0);
    m_confirmText->setObjectName(QStringLiteral("signOutConfirmText"));
    m_confirmText->setFont(AppFonts::text(13));
    m_confirmText->setAlignment(Qt::AlignCenter);
    m_confirmText->setWordWrap(true);
    confirmRows->addWidget(m_confirmText);
    auto* confirmButtons = new QHBoxLayout;
    confirmButtons->addStretch();
    confirmButtons->addWidget(m_cancelSignOut);
    confirmButtons->addWidget(m_logOut);
    confirmButtons->addStretch();
    confirmRows->addLayout(confirmButtons);
    column->addWidget(m_confirmArea);

    column->addStretch(2);
    m_biometric->setIcon(MaterialIcons::icon(QStringLiteral("fingerprint"), QColor(0xFF0A66C2), 20));
    column->addWidget(m_biometric, 0, Qt::AlignHCenter);
    column->addWidget(m_forgot, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    m_scroll = new PlainScrollArea(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);

    connect(m_password, &QLineEdit::textChanged, this, [this] {
        // The first edit after an error removes it. Without an error there is nothing to redraw,
        // so ordinary typing skips render().
        if (m_problem != CodeProblem::none) {
            m_problem = CodeProblem::none;
            render();
        }
    });
    connect(m_password, &QLineEdit::returnPressed, this, &PasscodeEntryScreen::submitPassword);
    m_unlock->setOnPressed([this] { submitPassword(); });
    connect(m_biometric, &QPushButton::clicked, this, &PasscodeEntryScreen::tryBiometrics);
    connect(m_forgot, &QPushButton::clicked, this, [this] {
        m_confirmingSignOut = true;
        render();
        // The question comes into view once laid out.
        QTimer::singleShot(0, this, [this] { m_scroll->ensureWidgetVisible(m_confirmArea, 0, 16); });
    });
    connect(m_cancelSignOut, &QPushButton::clicked, this, [this] {
        m_confirmingSignOut = false;
        render();
        // Asked after render(), which has just decided whether the password area shows again. With
        // a PIN the field stays hidden and gets no focus.
        if (m_passwordArea->isVisible())
            m_password->setFocus(Qt::OtherFocusReason);
    });
    connect(m_logOut, &QPushButton::clicked, this, [this] {
        // Signing out is left to the opener; this screen only passes on the confirmed choice.
        if (m_options.onForgotCode)
            m_options.onForgotCode();
    });
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this,
            &PasscodeEntryScreen::onApplicationStateChanged);
    // render() fetches its texts again, so a change of language needs no more than this. The title
    // is not affected: it stays as the opener supplied it.
    m_language = ProviderContainer::current().listen(localizationProvider,
                                                     [this](const auto&, const auto&) { render(); });
    restyle();
    render();
    // Started last, when the widgets that load() will update exist and the placeholder is already
    // set up.
    startDetached(load());
}

PasscodeEntryScreen::~PasscodeEntryScreen() = default;

bool PasscodeEntryScreen::isFrench() const
{
    // Read from the provider at each call, so no copy of the language can go stale.
    return appLanguageCode(ProviderContainer::current().read(localizationProvider)) == QStringLiteral("fr");
}

QString PasscodeEntryScreen::text(const QString& key) const
{
    return zelkText(isFrench(), key);
}

// Reads everything into locals first and copies it to the members only when all reads have
// succeeded. If one throws, m_method stays empty: the placeholder remains, typed digits are
// ignored, and m_loadFailed lets render() offer the forgotten-code button.
QCoro::Task<void> PasscodeEntryScreen::load()
{
    QPointer<PasscodeEntryScreen> guard(this);
    AppLockService& lock = AppLockService::instance();
    try {
        const std::optional<AppLockMethod> method = co_await lock.getMethod();
        const int pinLength = co_await lock.getPinLength();
        const std::optional<QDateTime> lockedUntil = co_await lock.lockedUntil();
        const bool enabled = co_await lock.isBiometricEnabled();
        // Availability is asked for only when biometrics are turned on; otherwise && skips the
        // second call.
        const bool available = enabled && co_await lock.isBiometricAvailable();
        if (!guard)
            co_return;
        // A lock whose method is unreadable is still a lock: the keypad is the
        // default way in, and forgetting the code the way out.
        m_method = method.value_or(AppLockMethod::Pin);
        m_pinLength = pinLength;
        m_lockedUntil = lockedUntil;
        m_biometricsOffered = available;
    } catch (...) {
        if (!guard)
            co_return;
        m_loadFailed = true;
    }
    render();
    if (m_method == AppLockMethod::Password)
        m_password->setFocus(Qt::OtherFocusReason);
    // The stored lock time may still lie ahead from earlier failures, in which case the countdown
    // has to run from the start.
    startCooldownTicker();
    if (m_biometricsOffered)
        scheduleAutomaticPrompt();
}

void PasscodeEntryScreen::scheduleAutomaticPrompt()
{
    // An active application is prompted on the next turn of the event loop, after this update.
    // Otherwise the prompt is remembered and onApplicationStateChanged() starts it on activation.
    if (m_appState == Qt::ApplicationActive) {
        QTimer::singleShot(0, this, &PasscodeEntryScreen::tryBiometrics);
    } else {
        m_promptPending = true;
    }
}

void PasscodeEntryScreen::onApplicationStateChanged(Qt::ApplicationState state)
{
    m_appState = state;
    if (state == Qt::ApplicationActive && m_promptPending) {
        // Cleared before prompting, so the automatic prompt comes once and not at each return to
        // the application.
        m_promptPending = false;
        tryBiometrics();
    }
}

bool PasscodeEntryScreen::isInCooldown() const
{
    // The end is exclusive: at exactly m_lockedUntil input is allowed again. No stored time means
    // no cooldown.
    return m_lockedUntil && now() < *m_lockedUntil;
}

QString PasscodeEntryScreen::cooldownLabel() const
{
    if (!m_lockedUntil)
        return {};
    // Whole seconds plus one, so the last fraction reads "1 s" and not "0 s": 12,400 ms gives 13
    // s. Above 60 the minutes are rounded up: 90,000 ms gives 91, and (91 + 59) / 60 is 2 min.
    const qint64 r = now().msecsTo(*m_lockedUntil) / 1000 + 1;
    if (r <= 60)
        return QStringLiteral("%1 s").arg(r);
    return QStringLiteral("%1 min").arg((r + 59) / 60);
}

void PasscodeEntryScreen::tryBiometrics()
{
    // Both the button and the automatic prompt come through here, so two prompts cannot overlap
    // and a cooldown holds for biometrics too.
    if (m_promptRunning || isInCooldown())
        return;
    startDetached(runBiometrics());
}

// An error from the prompt counts as a refusal. A refusal changes nothing else: no failed attempt
// is recorded and the code can still be typed.
QCoro::Task<void> PasscodeEntryScreen::runBiometrics()
{
    QPointer<PasscodeEntryScreen> guard(this);
    m_promptRunning = true;
    bool accepted = false;
    try {
        const QString reason = text(QStringLiteral("unlock_zelk"));
        accepted = co_await AppLockService::instance().authenticateWithBiometrics(reason);
    } catch (...) {
        accepted = false;
    }
    // Released whatever the answer was, so that the user can ask for the prompt again.
    if (guard)
        m_promptRunning = false;
    if (!accepted)
        co_return;
    try {
        // The identity is already confirmed, so failing to reset the counter does not keep the
        // user out.
        co_await AppLockService::instance().resetFailedAttempts();
    } catch (...) {
    }
    // The guard is tested again because the reset was another wait.
    if (guard && m_options.onUnlocked)
        m_options.onUnlocked();
}

void PasscodeEntryScreen::typeDigit(const QString& digit)
{
    // Before load() has set m_method the PIN length is not known either, so digits are dropped.
    if (isInCooldown() || m_busy || !m_method)
        return;
    if (m_digits.size() < m_pinLength) {
        m_problem = CodeProblem::none;
        m_digits += digit;
        // Drawn before submitting, so the last dot is filled while the code is checked.
        render();
    }
    // There is no confirm key: with a length of 4, the fourth digit submits. The digits stay in
    // place until submit() clears them, and m_busy blocks further typing meanwhile.
    if (m_digits.size() == m_pinLength)
        startDetached(submit(m_digits));
}

void PasscodeEntryScreen::backspace()
{
    if (m_digits.isEmpty() || m_busy)
        return;
    // Correcting the input also takes away the message about the previous try.
    m_problem = CodeProblem::none;
    m_digits.chop(1);
    render();
}

void PasscodeEntryScreen::submitPassword()
{
    const QString code = m_password->text();
    // An empty field is not sent, so pressing Enter by accident costs no attempt. The text is
    // passed on exactly as typed.
    if (code.isEmpty())
        return;
    startDetached(submit(code));
}

// The code is taken by value, because it has to last through the waits. m_busy is released only
// when the user may try again: after an unlock or exhausted attempts it stays set, so nothing more
// can be entered while the opener takes over.
QCoro::Task<void> PasscodeEntryScreen::submit(QString code)
{
    // Checked here as well as by the callers, since the password's Enter key reaches this without
    // a test of its own.
    if (isInCooldown() || m_busy)
        co_return;
    QPointer<PasscodeEntryScreen> guard(this);
    m_busy = true;
    render();
    AppLockService& lock = AppLockService::instance();
    std::optional<AppLockFailure> failure;
    bool rejected = false;
    try {
        const bool accepted = co_await lock.verifyPasscode(code);
        if (!guard)
            co_return;
        if (accepted) {
            // This inner try keeps a failed reset from reaching the outer handler, which would
            // report a correct code as not checked.
            try {
                co_await lock.resetFailedAttempts();
            } catch (...) {
            }
            if (guard && m_options.onUnlocked)
                m_options.onUnlocked();
            co_return;
        }
        // Set before the attempt is recorded, so if recording throws, the message still says the
        // code was wrong and not that it could not be checked.
        rejected = true;
        failure = co_await lock.registerFailedAttempt();
        if (!guard)
            co_return;
        // With no attempts left the opener takes over, if it gave a callback. Without one the code
        // below runs as for any wrong code.
        if (failure->remaining <= 0 && m_options.onAttemptsExhausted) {
            m_options.onAttemptsExhausted();
            co_return;
        }
    } catch (...) {
        // The store could not be read or written: no attempt is counted, and
        // a code that could not be checked is not called wrong.
        if (!guard)
            co_return;
    }
    m_busy = false;
    m_problem = rejected ? CodeProblem::wrongCode : CodeProblem::notChecked;
    m_digits.clear();
    {
        // clear() would emit textChanged, whose handler resets m_problem, and the error set just
        // above would vanish before it was drawn.
        const QSignalBlocker quiet(m_password);
        m_password->clear();
    }
    // Empty when the check or the recording threw; the previous lock time and count are then kept.
    if (failure) {
        m_lockedUntil = failure->lockedUntil;
        m_remaining = failure->remaining;
    }
    render();
    startCooldownTicker();
}

void PasscodeEntryScreen::startCooldownTicker()
{
    // Any earlier timer is dropped first, so a new cooldown never runs two tickers side by side.
    if (m_ticker) {
        m_ticker->stop();
        m_ticker->deleteLater();
        m_ticker = nullptr;
    }
    if (!isInCooldown())
        return;
    m_ticker = new QTimer(this);
    m_ticker->setInterval(1000);
    connect(m_ticker, &QTimer::timeout, this, &PasscodeEntryScreen::tickCooldown);
    m_ticker->start();
}

void PasscodeEntryScreen::tickCooldown()
{
    // deleteLater() is needed because this slot runs inside the timer's own timeout signal, where
    // deleting it directly would destroy the sender.
    if (m_ticker && !isInCooldown()) {
        m_ticker->stop();
        m_ticker->deleteLater();
        m_ticker = nullptr;
    }
    // Each tick updates the remaining time in the prompt. The tick that finds the cooldown over
    // also enables the input again.
    render();
}

// Goes from the most urgent text to the most general: a cooldown hides the opener's subtitle, and
// that in turn replaces the default wording. A PIN length of 6 gives "Enter your 6-digit code".
QString PasscodeEntryScreen::promptText() const
{
    if (!m_method)
        return {};
    const bool french = isFrench();
    if (isInCooldown())
        return french ? QStringLiteral("Trop de tentatives. Réessayez dans %1.").arg(cooldownLabel())
                      : QStringLiteral("Too many attempts. Try again in %1.").arg(cooldownLabel());
    if (m_options.subtitle)
        return *m_options.subtitle;
    if (*m_method == AppLockMethod::Password)
        return text(QStringLiteral("enter_your_password"));
    return french ? QStringLiteral("Entrez votre code à %1 chiffres").arg(m_pinLength)
                  : QStringLiteral("Enter your %1-digit code").arg(m_pinLength);
}

QString PasscodeEntryScreen::warningText() const
{
    // The text announces a logout, so it needs an opener that handles exhausted attempts.
    // m_remaining is set by submit() and not by load(), so nothing shows before a failed try. With
    // 4 left there is no warning, with 3 or 2 the count is named, and 1 has its own sentence.
    if (!m_method || !m_options.onAttemptsExhausted || !m_remaining || *m_remaining < 1 ||
        *m_remaining > kAttempts)
        return {};
    const bool french = isFrench();
    if (*m_remaining == 1)
        return french ? QStringLiteral("Dernier essai avant la déconnexion.")
                      : QStringLiteral("Last attempt before you are logged out.");
    return french ? QStringLiteral("Encore %1 essais avant la déconnexion.").arg(*m_remaining)
                  : QStringLiteral("%1 attempts left before you are logged out.").arg(*m_remaining);
}

// Recomputes every area from the fields and may be called at any time, also before loading. Of the
// PIN area, the password area and the sign-out question, at most one is visible.
void PasscodeEntryScreen::render()
{
    const bool loaded = m_method.has_value();
    const bool cooldown = isInCooldown();
    const bool inputEnabled = !cooldown && !m_busy;
    const bool pin = loaded && *m_method == AppLockMethod::Pin;
    m_placeholder->setVisible(!loaded);
    // While the sign-out question shows, it takes the place of the code's prompt and input.
    const bool asking = m_confirmingSignOut && static_cast<bool>(m_options.onForgotCode);
    m_prompt->setVisible(loaded && !asking);
    m_prompt->setText(promptText());
    // The prompt's colour is set here and not in restyle() because it changes with the cooldown as
    // well as with the theme.
    m_prompt->setStyleSheet(
        QStringLiteral("color:%1;")
            .arg(css(cooldown ? DeskPalette::danger(AppTheme::isDark(this))
                              : withOpacity(DeskTone::text(AppTheme::isDark(this)), 0.6))));
    const QString warning = warningText();
    m_warning->setText(warning);
    m_warning->setVisible(!warning.isEmpty() && !asking);

    m_pinArea->setVisible(pin && !asking);
    const bool wrong = m_problem == CodeProblem::wrongCode;
    const QString problem = m_problem == CodeProblem::notChecked
                                ? text(QStringLiteral("code_could_not_be_checked"))
                            : wrong ? text(QStringLiteral("wrong_code"))
                                    : QString();
    // Only the number of typed digits goes to the dots, not the digits themselves.
    m_dots->set(m_pinLength, int(m_digits.size()), wrong);
    m_pinError->setText(pin ? problem : QString());
    m_keypad->setKeysEnabled(inputEnabled);

    m_passwordArea->setVisible(loaded && !pin && !asking);
    m_password->setPlaceholderText(text(QStringLiteral("password_2")));
    m_password->setAccessibleName(m_password->placeholderText());
    m_password->setEnabled(inputEnabled);
    // Style sheet rules that select on a property are matched when a widget is polished, so a
    // changed value takes effect only after the two calls below.
    m_password->setProperty("error", wrong);
    m_password->style()->unpolish(m_password);
    m_password->style()->polish(m_password);
    m_passwordError->setText(problem);
    m_passwordError->setVisible(!problem.isEmpty() && loaded && !pin);
    m_unlock->setLabel(text(QStringLiteral("unlock")));
    // During a cooldown or a check the button gets an empty callback, in step with the disabled
    // field.
    m_unlock->setOnPressed(inputEnabled ? std::function<void()>([this] { submitPassword(); })
                                        : std::function<void()>());

    m_biometric->setVisible(loaded && m_biometricsOffered);
    m_biometric->setText(text(QStringLiteral("use_biometrics")));
    m_biometric->setEnabled(!cooldown);

    // Hidden while the settings are being read, but offered when reading failed: with no method
    // known, neither input area nor the biometric button is shown.
    const bool canForget = static_cast<bool>(m_options.onForgotCode) && (loaded || m_loadFailed);
    m_forgot->setVisible(canForget && !m_confirmingSignOut);
    m_forgot->setText(text(QStringLiteral("forgot_code_log_out")));
    m_confirmArea->setVisible(canForget && m_confirmingSignOut);
    m_confirmText->setText(text(QStringLiteral("you_will_be_logged_out_and_the_code_removed")));
    m_cancelSignOut->setText(text(QStringLiteral("cancel_2")));
    m_logOut->setText(text(QStringLiteral("log_out")));
}

// Applies the colours that depend on the theme. It ends in render(), which colours the prompt, so
// a theme change reaches that too.
void PasscodeEntryScreen::restyle()
{
    const bool dark = AppTheme::isDark(this);
    const QColor ink = DeskTone::text(dark);
    const QColor red = DeskPalette::danger(dark);
    m_lockIcon->setStyleSheet(QStringLiteral("color:%1;").arg(css(withOpacity(ink, 0.7))));
    m_title->setStyleSheet(QStringLiteral("color:%1;").arg(css(ink)));
    m_warning->setStyleSheet(QStringLiteral("color:%1;").arg(css(red)));
    m_passwordError->setStyleSheet(QStringLiteral("color:%1;padding:0 4px;").arg(css(red)));
    m_pinError->setStyleSheet(QStringLiteral("color:%1;").arg(css(red)));
    m_confirmText->setStyleSheet(QStringLiteral("color:%1;").arg(css(ink)));
    // %1 is the normal text colour and %2 the disabled one. The four text buttons share this
    // template and differ in the colours filled in.
    const QString flat =
        QStringLiteral("QPushButton{border:none;background:transparent;color:%1;font-size:14px;"
                       "padding:8px 12px;}QPushButton:disabled{color:%2;}");
    m_biometric->setStyleSheet(flat.arg(css(DeskPalette::accentText(dark)), css(withOpacity(ink, 0.3))));
    m_forgot->setStyleSheet(flat.arg(css(withOpacity(ink, 0.5)), css(withOpacity(ink, 0.3))));
    m_cancelSignOut->setStyleSheet(flat.arg(css(ink), css(withOpacity(ink, 0.3))));
    m_logOut->setStyleSheet(flat.arg(css(red), css(withOpacity(ink, 0.3))));
    render();
}

void PasscodeEntryScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A palette change is the sign to read the dark or light setting again, as the colours are
    // written into style sheets as fixed values.
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

void PasscodeEntryScreen::keyPressEvent(QKeyEvent* event)
{
    // Only the opener closes this screen.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        // Accepting the event stops it here, so a parent that closes on Escape does not receive
        // it. Other keys take the usual path.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
