/*
 * Lets the user pick a PIN or a password as the app-lock code, enter it twice and store it through
 * AppLockService. m_stage moves from the choice to the first entry and then to its confirmation;
 * m_firstEntry carries the first code across, and a confirmation that differs leads back to the
 * first entry. Both paths meet in save(), which closes the page with true once the service has
 * accepted the code. Handlers change the state first and then call render(), which sets texts,
 * visibility and enabled state from those fields alone. m_saving shuts out further input while a
 * save runs.
 */
#include "features/security/screens/passcode_setup_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/app_lock_enabled_provider.h"
#include "core/services/app_lock_service.h"
#include "core/utils/app_error_mapper.h"
#include "features/security/widgets/method_tile.h"
#include "features/security/widgets/numeric_keypad.h"
#include "features/security/widgets/pin_dots.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_window_header.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/theme/color_opacity.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/progress_spinner.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Starts without a parent; the layout it is added to gives it one. Wrapping matters because save
// errors can be whole sentences.
DeskLabel* redLine()
{
    auto* label = new DeskLabel(QString(), {13, 500, DeskTextTone::danger});
    label->setWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

// Members are initialised in the order of their declaration in the class, not of this list:
// m_continue must be declared before m_continueSpinner, which takes it as parent. The widgets made
// here without a parent get one when they are added to a layout below.
PasscodeSetupScreen::PasscodeSetupScreen(QWidget* parent)
    : QWidget(parent), m_header(deskWindowHeader(QString())), m_chooseArea(new QWidget),
      m_chooseTitle(new DeskLabel(QString(), {20, 700})),
      m_chooseText(new DeskLabel(QString(), {14, 400, DeskTextTone::muted})),
      m_pinTile(new MethodTile(QStringLiteral("dialpad"), [this] { chooseMethod(AppLockMethod::Pin); })),
      m_passwordTile(
          new MethodTile(QStringLiteral("password"), [this] { chooseMethod(AppLockMethod::Password); })),
      m_pinArea(new QWidget), m_pinTitle(new DeskLabel(QString(), {18, 700})), m_pinMismatch(redLine()),
      m_pinSaveError(redLine()), m_dots(new PinDots),
      m_keypad(
          new NumericKeypad([this](const QString& digit) { typeDigit(digit); }, [this] { backspace(); })),
      m_passwordArea(new QWidget), m_passwordTitle(new DeskLabel(QString(), {18, 700})),
      m_password(new QLineEdit), m_passwordRule(new DeskLabel(QString(), {12, 400, DeskTextTone::muted})),
      m_passwordError(new DeskLabel(QString(), {12, 400, DeskTextTone::danger})),
      m_passwordSaveError(redLine()), m_continue(new QPushButton),
      m_continueSpinner(new ProgressSpinner(18, Qt::white, 2, m_continue))
{
    setObjectName(QStringLiteral("passcodeSetupScreen"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_header);
    auto* bodyBox = new QWidget;
    auto* body = new QVBoxLayout(bodyBox);
    body->setContentsMargins(24, 0, 24, 24);
    body->setSpacing(0);
    page->addWidget(bodyBox, 1);

    // The three step areas share one body layout. A box layout gives hidden widgets no room, so
    // the one area that render() shows takes the whole place.
    auto* choose = new QVBoxLayout(m_chooseArea);
    choose->setContentsMargins(0, 8, 0, 0);
    choose->setSpacing(0);
    m_chooseTitle->setObjectName(QStringLiteral("setupChooseTitle"));
    choose->addWidget(m_chooseTitle);
    choose->addSpacing(6);
    m_chooseText->setWrap(true);
    choose->addWidget(m_chooseText);
    choose->addSpacing(20);
    m_pinTile->setObjectName(QStringLiteral("pinMethodTile"));
    choose->addWidget(m_pinTile);
    choose->addSpacing(12);
    m_passwordTile->setObjectName(QStringLiteral("passwordMethodTile"));
    choose->addWidget(m_passwordTile);
    choose->addStretch(1);
    body->addWidget(m_chooseArea, 1);

    auto* pin = new QVBoxLayout(m_pinArea);
    pin->setContentsMargins(0, 0, 0, 0);
    pin->setSpacing(0);
    // The stretches of 2 above and 3 below set the PIN block a little higher than the middle: of
    // 100 spare pixels, 40 go above and 60 below.
    pin->addStretch(2);
    m_pinTitle->setObjectName(QStringLiteral("setupPinTitle"));
    m_pinTitle->setAlignment(Qt::AlignCenter);
    pin->addWidget(m_pinTitle);
    pin->addSpacing(8);
    m_pinMismatch->setObjectName(QStringLiteral("setupPinMismatch"));
    pin->addWidget(m_pinMismatch);
    m_pinSaveError->setObjectName(QStringLiteral("setupPinSaveError"));
    pin->addWidget(m_pinSaveError);
    pin->addSpacing(20);
    pin->addWidget(m_dots, 0, Qt::AlignHCenter);
    pin->addSpacing(40);
    pin->addWidget(m_keypad, 0, Qt::AlignHCenter);
    pin->addStretch(3);
    body->addWidget(m_pinArea, 1);

    auto* password = new QVBoxLayout(m_passwordArea);
    password->setContentsMargins(0, 8, 0, 0);
    password->setSpacing(0);
    m_passwordTitle->setObjectName(QStringLiteral("setupPasswordTitle"));
    password->addWidget(m_passwordTitle);
    password->addSpacing(16);
    m_password->setObjectName(QStringLiteral("setupPasswordField"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    m_password->setMinimumHeight(40);
    password->addWidget(m_password);
    password->addSpacing(6);
    m_passwordRule->setObjectName(QStringLiteral("setupPasswordRule"));
    password->addWidget(m_passwordRule);
    m_passwordError->setObjectName(QStringLiteral("setupPasswordMismatch"));
    password->addWidget(m_passwordError);
    password->addSpacing(16);
    m_continue->setObjectName(QStringLiteral("setupContinueButton"));
    m_continue->setCursor(Qt::PointingHandCursor);
    m_continue->setMinimumHeight(44);
    m_continue->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QString accent = DeskPalette::accent().name(QColor::HexArgb);
    // HexArgb writes the alpha into the colour name. The plain name() would drop it, and the
    // disabled button would look the same as the enabled one.
    m_continue->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:12px;"
                       "font-size:14px;font-weight:600;}QPushButton:disabled{background:%2;}")
            .arg(accent, withOpacity(DeskPalette::accent(), 0.7).name(QColor::HexArgb)));
    // The spinner sits inside the button, over its centre. render() empties the button's text
    // while saving, so the two don't overlap.
    auto* spinnerRow = new QHBoxLayout(m_continue);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    spinnerRow->addWidget(m_continueSpinner, 0, Qt::AlignCenter);
    password->addWidget(m_continue);
    password->addSpacing(12);
    m_passwordSaveError->setObjectName(QStringLiteral("setupPasswordSaveError"));
    password->addWidget(m_passwordSaveError);
    password->addStretch(1);
    body->addWidget(m_passwordArea, 1);

    // Each step is as tall as its own content: the sheet around it follows, with no empty half under
    // the two method cards.

    connect(m_password, &QLineEdit::textChanged, this, [this] {
        // The first edit after a failure takes the message away. With no message showing, typing
        // causes no redraw.
        if (m_mismatch || !m_saveError.isEmpty()) {
            m_mismatch = false;
            m_saveError.clear();
            render();
        }
    });
    connect(m_password, &QLineEdit::returnPressed, this, &PasscodeSetupScreen::submitPassword);
    connect(m_continue, &QPushButton::clicked, this, &PasscodeSetupScreen::submitPassword);
    // The labels were created with empty texts, so render() must run once here, and again on each
    // change of language. The handler captures this, so the subscription is kept in a member.
    m_language = ProviderContainer::current().listen(localizationProvider,
                                                     [this](const auto&, const auto&) { render(); });
    render();
}

PasscodeSetupScreen::~PasscodeSetupScreen() = default;

QCoro::Task<bool> PasscodeSetupScreen::pushPage()
{
    const QVariant result =
        co_await pushRoutePage(QStringLiteral("settings-page"), [](const RouteMatch&, Router&) -> QWidget* {
            return new PasscodeSetupScreen;
        });
    // Only a bool that is true counts as success. A page closed without a value gives an invalid
    // QVariant, which reads as false here.
    co_return result.typeId() == QMetaType::Bool&& result.toBool();
}

bool PasscodeSetupScreen::isFrench() const
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider)) == QStringLiteral("fr");
}

QString PasscodeSetupScreen::text(const QString& key) const
{
    return zelkText(isFrench(), key);
}

DeskLabel* PasscodeSetupScreen::stepTitle() const
{
    switch (m_stage) {
    case Stage::ChooseMethod:
        return m_chooseTitle;
    case Stage::EnterPin:
    case Stage::ConfirmPin:
        return m_pinTitle;
    case Stage::EnterPassword:
    case Stage::ConfirmPassword:
        return m_passwordTitle;
    }
    // Reached only if m_stage holds a value outside the cases above; a switch over an enum doesn't
    // rule that out.
    return m_chooseTitle;
}

DeskLabel* PasscodeSetupScreen::saveErrorLabel() const
{
    // m_saveError is one text with two labels. A save starts from a confirmation step, so
    // ConfirmPassword alone is enough to tell which label shows it.
    return m_stage == Stage::ConfirmPassword ? m_passwordSaveError : m_pinSaveError;
}

void PasscodeSetupScreen::chooseMethod(AppLockMethod method)
{
    // A tile activated after the step has changed must not restart the entry.
    if (m_stage != Stage::ChooseMethod)
        return;
    m_mismatch = false;
    m_stage = method == AppLockMethod::Pin ? Stage::EnterPin : Stage::EnterPassword;
    render();
    // Focus goes in after render(), when the chosen area is already visible.
    if (m_stage == Stage::EnterPassword)
        m_password->setFocus(Qt::OtherFocusReason);
    else
        m_keypad->setFocus(Qt::OtherFocusReason);
}

void PasscodeSetupScreen::typeDigit(const QString& digit)
{
    if (m_saving || (m_stage != Stage::EnterPin && m_stage != Stage::ConfirmPin))
        return;
    if (m_digits.size() >= kPinLength)
        return;
    // A new digit takes away both the mismatch and the save error left by the previous attempt.
    m_mismatch = false;
    m_saveError.clear();
    m_digits += digit;
    if (m_digits.size() < kPinLength) {
        render();
        return;
    }
    // The digit that completes the code also moves the step on, with no button to press. At a
    // length of 6, the sixth digit of the first entry stores the code and empties the dots for the
    // confirmation; the sixth digit of the second goes to finishPin().
    if (m_stage == Stage::EnterPin) {
        m_firstEntry = m_digits;
        m_digits.clear();
        m_stage = Stage::ConfirmPin;
        render();
        return;
    }
    finishPin(m_digits);
}

void PasscodeSetupScreen::backspace()
{
    // Deletes within the current entry only: with no digits left it does nothing, so it never
    // leads from the confirmation back to the first entry.
    if (m_saving || m_digits.isEmpty())
        return;
    m_mismatch = false;
    m_digits.chop(1);
    render();
}

// The argument refers to m_digits itself, so it must be compared before m_digits is cleared and
// not be read afterwards. save() takes its own copy.
void PasscodeSetupScreen::finishPin(const QString& code)
{
    if (code == m_firstEntry) {
        render();
        startDetached(save(code, AppLockMethod::Pin));
        return;
    }
    // Either entry may hold the typing error, so both are dropped. After 123456 and then 123465,
    // the user starts again at the first entry, with the mismatch message showing.
    m_mismatch = true;
    m_digits.clear();
    m_firstEntry.clear();
    m_stage = Stage::EnterPin;
    render();
}

void PasscodeSetupScreen::submitPassword()
{
    if (m_saving || (m_stage != Stage::EnterPassword && m_stage != Stage::ConfirmPassword))
        return;
    // As typed: spaces count.
    const QString typed = m_password->text();
    // Too short a text is ignored in both steps, without a message. In the confirmation it
    // therefore doesn't count as a mismatch, and the first entry is kept.
    if (typed.size() < kMinPasswordLength)
        return;
    if (m_stage == Stage::EnterPassword) {
        m_firstEntry = typed;
        m_stage = Stage::ConfirmPassword;
        {
            // clear() emits textChanged, whose handler may reset the messages and redraw. Blocked
            // here, the step changes in a single render() below.
            const QSignalBlocker quiet(m_password);
            m_password->clear();
        }
        m_mismatch = false;
        render();
        m_password->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (typed == m_firstEntry) {
        startDetached(save(typed, AppLockMethod::Password));
        return;
    }
    m_firstEntry.clear();
    m_stage = Stage::EnterPassword;
    {
        const QSignalBlocker quiet(m_password);
        m_password->clear();
    }
    // Set after the field is emptied, so the message stays until the user types again.
    m_mismatch = true;
    render();
    m_password->setFocus(Qt::OtherFocusReason);
}

// Takes the code by value: the coroutine keeps its copy while suspended, when the caller's string
// may already be gone.
QCoro::Task<void> PasscodeSetupScreen::save(QString code, AppLockMethod method)
{
    if (m_saving)
        co_return;
    // The page may be destroyed while the service is working. After the co_await the guard is
    // checked before any member is touched.
    QPointer<PasscodeSetupScreen> guard(this);
    m_saving = true;
    m_saveError.clear();
    render();
    try {
        co_await AppLockService::instance().setPasscode(code, method);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!guard)
            co_return;
        // The service put the previous code back: the user may simply confirm again.
        const QString language = isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
        // The stage and m_firstEntry stay as they are, so the user remains in the confirmation. A
        // PIN has to be typed once more, as its digits are cleared; a password is still in its
        // field and can be submitted again at once.
        m_saveError = AppErrorMapper::toUserMessage(
            error, language,
            ErrorFallback{.en = QStringLiteral("The code could not be saved. Try again."),
                          .fr = QStringLiteral("Le code n'a pas pu être enregistré. Réessayez.")});
        m_saving = false;
        m_digits.clear();
        render();
        // The field was disabled during the save and so lost its focus. It can take it back only
        // after render() has enabled it.
        if (method == AppLockMethod::Password)
            m_password->setFocus(Qt::OtherFocusReason);
        co_return;
    }
    if (!guard)
        co_return;
    // Invalidated before the pop, so the opener doesn't go on with the value from before the code
    // was set. m_saving stays true from here on, which keeps input out while the page closes.
    ProviderContainer::current().invalidate(appLockEnabledProvider);
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->pop(true);
}

void PasscodeSetupScreen::render()
{
    // At most one of these is true, and neither during the choice. m_mismatch and m_saveError
    // serve both paths, so their labels are shown only together with the matching flag.
    const bool pin = m_stage == Stage::EnterPin || m_stage == Stage::ConfirmPin;
    const bool password = m_stage == Stage::EnterPassword || m_stage == Stage::ConfirmPassword;
    m_header->setTitle(text(QStringLiteral("lock_code")));

    m_chooseArea->setVisible(m_stage == Stage::ChooseMethod);
    m_chooseTitle->setText(text(QStringLiteral("choose_a_method")));
    m_chooseText->setText(text(QStringLiteral("this_code_protects_access_to_zelk_on_this_de")));
    m_pinTile->setTexts(text(QStringLiteral("6_digit_pin")), text(QStringLiteral("quick_to_enter")));
    m_passwordTile->setTexts(text(QStringLiteral("password_2")), text(QStringLiteral("longer_more_secure")));

    m_pinArea->setVisible(pin);
    m_pinTitle->setText(text(m_stage == Stage::ConfirmPin ? QStringLiteral("confirm_the_code")
                                                          : QStringLiteral("choose_a_code")));
    m_pinMismatch->setText(text(QStringLiteral("codes_don_t_match")));
    m_pinMismatch->setVisible(pin && m_mismatch);
    m_pinSaveError->setText(m_saveError);
    m_pinSaveError->setVisible(pin && !m_saveError.isEmpty());
    // After a mismatch m_digits is already empty, so the dots are drawn with none filled and in
    // their error state.
    m_dots->set(kPinLength, int(m_digits.size()), m_mismatch);
    m_keypad->setKeysEnabled(!m_saving);

    m_passwordArea->setVisible(password);
    m_passwordTitle->setText(text(m_stage == Stage::ConfirmPassword ? QStringLiteral("confirm_the_password")
                                                                    : QStringLiteral("choose_a_password")));
    m_password->setPlaceholderText(text(QStringLiteral("password_2")));
    m_password->setAccessibleName(m_password->placeholderText());
    m_password->setEnabled(!m_saving);
    m_password->setProperty("error", m_mismatch);
    m_passwordRule->setText(isFrench() ? QStringLiteral("6 caractères minimum")
                                       : QStringLiteral("At least 6 characters"));
    m_passwordError->setText(text(QStringLiteral("passwords_don_t_match")));
    m_passwordError->setVisible(password && m_mismatch);
    m_passwordSaveError->setText(m_saveError);
    m_passwordSaveError->setVisible(password && !m_saveError.isEmpty());
    m_continue->setEnabled(!m_saving);
    m_continue->setText(m_saving ? QString() : text(QStringLiteral("continue")));
    m_continueSpinner->setVisible(m_saving);
}
