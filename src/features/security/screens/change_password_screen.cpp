/*
 * Lets the user replace the account password: three fields are checked locally, sent to the
 * server, and the page closes on success. submit() validates and stores at most one error per
 * field, then hands copies of the texts to the run() coroutine, which makes the call and maps the
 * server's answer back onto those errors. refresh() turns m_busy, the field texts and the errors
 * into what the widgets show, so a change to any of them has to be followed by it. retranslate()
 * sets the texts that depend on the language and ends in refresh().
 */
#include "features/security/screens/change_password_screen.h"

#include "core/network/api_providers.h"
#include "core/network/http_error.h"
#include "core/platform/crash_hooks.h"
#include "core/services/session_api.h"
#include "core/utils/app_error_mapper.h"
#include "features/security/widgets/security_page_frame.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_link_button.h"
#include "ui/kit/desk_window_header.h"
#include "ui/navigation/forget_push.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/progress_spinner.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kMinLength = 8;
const QColor kDanger(0xFFEF4444);

QLineEdit* passwordField(const QString& name)
{
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    // The hints ask the input method not to store the text, suggest words or capitalise the first
    // letter, which could change a password while the field hides it.
    field->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    field->setMinimumHeight(40);
    return field;
}

QString text(const char* key)
{
    return UiLanguage::text(QString::fromLatin1(key));
}
} // namespace

// Labels start empty and get their texts from retranslate() at the end. m_spinner takes m_submit
// as its parent, so m_submit must stay declared before it in the class: members are built in
// declaration order.
ChangePasswordScreen::ChangePasswordScreen(QWidget* parent)
    : QWidget(parent), m_frame(new SecurityPageFrame(QString())),
      m_hint(new DeskLabel(QString(), DeskTextStyle(13, 400, DeskTextTone::muted))),
      m_currentLabel(new DeskLabel(QString(), DeskTextStyle(13, 600))),
      m_newLabel(new DeskLabel(QString(), DeskTextStyle(13, 600))),
      m_confirmLabel(new DeskLabel(QString(), DeskTextStyle(13, 600))),
      m_current(passwordField(QStringLiteral("currentPasswordField"))),
      m_new(passwordField(QStringLiteral("newPasswordField"))),
      m_confirm(passwordField(QStringLiteral("confirmPasswordField"))),
      m_currentNote(new DeskLabel(QString(), DeskTextStyle(12, 400, DeskTextTone::danger))),
      m_newNote(new DeskLabel(QString(), DeskTextStyle(12, 400, DeskTextTone::muted))),
      m_confirmNote(new DeskLabel(QString(), DeskTextStyle(12, 400, DeskTextTone::danger))),
      m_toggle(new DeskLinkButton), m_submit(new DeskButton({.primary = true})),
      m_spinner(new ProgressSpinner(18, Qt::white, 2, m_submit))
{
    setObjectName(QStringLiteral("changePasswordScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    QVBoxLayout* body = m_frame->body();
    m_hint->setWrap(true);
    body->addWidget(m_hint);
    body->addSpacing(16);
    const auto addField = [body](DeskLabel* label, QLineEdit* field, DeskLabel* note) {
        body->addWidget(label);
        body->addSpacing(6);
        body->addWidget(field);
        body->addSpacing(4);
        note->setWrap(true);
        body->addWidget(note);
        body->addSpacing(12);
    };
    addField(m_currentLabel, m_current, m_currentNote);
    addField(m_newLabel, m_new, m_newNote);
    addField(m_confirmLabel, m_confirm, m_confirmNote);
    m_currentNote->setObjectName(QStringLiteral("currentPasswordError"));
    m_newNote->setObjectName(QStringLiteral("newPasswordNote"));
    m_confirmNote->setObjectName(QStringLiteral("confirmPasswordError"));
    m_toggle->setObjectName(QStringLiteral("showPasswordsToggle"));
    body->addWidget(m_toggle, 0, Qt::AlignLeft);
    body->addSpacing(16);
    m_submit->setObjectName(QStringLiteral("changePasswordButton"));
    m_submit->setMinimumHeight(44);
    m_submit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    body->addWidget(m_submit);
    m_spinner->hide();

    // Each edit runs canSubmit() again through refresh(). Errors from the last attempt stay on
    // screen until the next submit() resets them.
    for (QLineEdit* field : {m_current, m_new, m_confirm})
        connect(field, &QLineEdit::textChanged, this, &ChangePasswordScreen::refresh);
    // Enter walks from the current password to the new one and on to the confirmation, where it
    // submits if all three are filled. qOverload<>() picks the setFocus() that takes no argument.
    connect(m_current, &QLineEdit::returnPressed, m_new, qOverload<>(&QWidget::setFocus));
    connect(m_new, &QLineEdit::returnPressed, m_confirm, qOverload<>(&QWidget::setFocus));
    connect(m_confirm, &QLineEdit::returnPressed, this, [this] {
        if (canSubmit())
            submit();
    });
    connect(m_toggle, &QAbstractButton::clicked, this, [this] {
        m_show = !m_show;
        for (QLineEdit* field : {m_current, m_new, m_confirm})
            field->setEchoMode(m_show ? QLineEdit::Normal : QLineEdit::Password);
        // The toggle's text and icon depend on m_show and are set in retranslate(), not in
        // refresh().
        retranslate();
    });
    retranslate();
}

void ChangePasswordScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus is set on the next turn of the event loop, once the show event has been dealt with.
    // The field is also the timer's context, so the call is dropped if the field is destroyed
    // first.
    QTimer::singleShot(0, m_current, [field = QPointer<QLineEdit>(m_current)] {
        if (field)
            field->setFocus();
    });
}

void ChangePasswordScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

QString ChangePasswordScreen::newFieldNote() const
{
    return m_newNote->text();
}

bool ChangePasswordScreen::canSubmit() const
{
    // Only emptiness is tested here. Length and equality wait for submit(), so that the user gets
    // an explanation instead of a button that does nothing.
    return !m_busy && !m_current->text().isEmpty() && !m_new->text().isEmpty() &&
           !m_confirm->text().isEmpty();
}

void ChangePasswordScreen::refresh()
{
    // The button holds a callback only while canSubmit() is true; an empty field or a running
    // request leaves it with an empty one.
    m_submit->setOnPressed(canSubmit() ? std::function<void()>([this] { submit(); })
                                       : std::function<void()>());
    m_submit->setLabel(m_busy ? QString() : text("change_password"));
    m_spinner->setVisible(m_busy);
    // The spinner is a child of the button, so the position is relative to it: 300 wide with a
    // spinner of 18 gives x = 141. It is worked out again on each refresh from the button's size
    // at that moment.
    m_spinner->move((m_submit->width() - m_spinner->width()) / 2,
                    (m_submit->height() - m_spinner->height()) / 2);
    for (QLineEdit* field : {m_current, m_new, m_confirm})
        field->setEnabled(!m_busy);
    // Without an error these labels are hidden. m_newNote is treated apart below because it has a
    // text to show in both cases.
    const auto note = [](DeskLabel* label, const std::optional<QString>& error) {
        label->setText(error.value_or(QString()));
        label->setVisible(error.has_value());
    };
    note(m_currentNote, m_currentError);
    note(m_confirmNote, m_confirmError);
    // The help line gives way to the new field's error.
    m_newNote->setText(m_newError.value_or(text("password_min_length")));
    m_newNote->setTextStyle(DeskTextStyle(12, 400, m_newError ? DeskTextTone::danger : DeskTextTone::muted));
}

void ChangePasswordScreen::retranslate()
{
    m_frame->header()->setTitle(text("change_password"));
    m_hint->setText(text("change_password_hint"));
    m_currentLabel->setText(text("current_password"));
    m_newLabel->setText(text("new_password"));
    m_confirmLabel->setText(text("confirm_new_password"));
    m_toggle->setText(m_show ? text("hide_passwords") : text("show_passwords"));
    m_toggle->setIconName(m_show ? QStringLiteral("visibility_off") : QStringLiteral("visibility"));
    refresh();
}

bool ChangePasswordScreen::holdsUnsavedInput() const
{
    // Input counts as sent while m_busy is true. run() leaves it true after a success, so the page
    // can close then without reporting unsaved input.
    return !m_busy &&
           !(m_current->text().isEmpty() && m_new->text().isEmpty() && m_confirm->text().isEmpty());
}

void ChangePasswordScreen::submit()
{
    // This method is public, so it repeats the test made by the button and the Enter key.
    if (!canSubmit())
        return;
    // Nothing is trimmed: lengths and comparisons use the text exactly as typed.
    const QString current = m_current->text();
    const QString next = m_new->text();
    m_newError.reset();
    m_confirmError.reset();
    m_currentError.reset();
    // size() counts UTF-16 units: 7 letters are refused, 8 pass. Length is tested first, so a
    // short password equal to the current one gets the length message. The confirmation is tested
    // independently: "abc" confirmed as "abd" puts an error under both fields.
    if (next.size() < kMinLength)
        m_newError = text("password_min_length");
    else if (next == current)
        m_newError = text("password_must_differ");
    if (m_confirm->text() != next)
        m_confirmError = text("passwords_do_not_match");
    if (m_newError || m_confirmError) {
        refresh();
        return;
    }
    // Set before run() starts, so that refresh() disables the fields and canSubmit() turns down a
    // second request.
    m_busy = true;
    refresh();
    startDetached(run(current, next));
}

// Both passwords are taken by value: the locals of submit() are gone while this coroutine still
// waits for the server.
QCoro::Task<void> ChangePasswordScreen::run(QString current, QString next)
{
    QPointer<ChangePasswordScreen> guard(this);
    // The page closes before the message shows: keep the window and navigator now.
    QPointer<QWidget> window(this->window());
    PageNavigator* navigator = PageNavigator::of(this);
    // QPointer needs a QObject, so the navigator is watched through its QWidget side. If the cast
    // yields null, the pop is skipped.
    QPointer<QWidget> navigatorWidget(dynamic_cast<QWidget*>(navigator));
    const QString language = securityLanguageCode();
    SessionApi api(ProviderContainer::current().read(dioProvider));
    std::exception_ptr failure;
    std::optional<int> status;
    QString serverMessage;
    try {
        co_await api.changePassword(current, next);
        // If the screen was destroyed during the request, there is no page left to close and no
        // message is shown.
        if (!guard)
            co_return;
        if (navigator && navigatorWidget)
            navigator->pop(QVariant::fromValue(true));
        if (window)
            ZelkSnackBar::show(window, UiLanguage::text(QStringLiteral("password_changed")));
        co_return;
    } catch (const HttpError& error) {
        // The error reference ends with this handler, so its details are copied out and the
        // exception is kept for the mapper. A body that is not an object, or has no string under
        // "message", leaves serverMessage empty.
        failure = std::current_exception();
        status = error.statusCode();
        const QJsonValue body = error.body();
        if (body.isObject())
            serverMessage = body.toObject().value(QLatin1String("message")).toString();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    m_busy = false;
    // submit() cleared the errors before the call, so after this chain one is set only if the
    // server named a known cause. That cause shows under its field; other failures go to the snack
    // bar.
    if (serverMessage == QLatin1String("INVALID_CURRENT_PASSWORD"))
        m_currentError = text("current_password_incorrect");
    else if (serverMessage == QLatin1String("SAME_PASSWORD"))
        m_newError = text("password_must_differ");
    else if (serverMessage == QLatin1String("NO_PASSWORD"))
        m_currentError = text("account_has_no_password");
    refresh();
    if (m_currentError || m_newError)
        co_return;
    // status stays empty when the failure was no HttpError, and an empty optional does not equal
    // 429, so such failures take the mapped message.
    const QString message =
        status == 429 ? text("too_many_attempts_wait") : AppErrorMapper::toUserMessage(failure, language);
    ZelkSnackBar::show(this, message, ZelkSnackBar::Tone::Error);
}

void openChangePasswordScreen()
{
    const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider);
    if (!router)
        return;
    PageBuilder builder = [](const RouteMatch&, Router&) -> QWidget* { return new ChangePasswordScreen; };
    forgetPush(router->pushPage(QStringLiteral("settings-page"), std::move(builder)));
}
