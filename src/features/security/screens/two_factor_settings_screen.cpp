/*
 * Reads the two-factor status from the server and rebuilds the page body from it, m_loading and
 * m_busy. The constructor draws a placeholder and starts loadStatus, which stores the answer and
 * renders again. Rows start coroutines: the set-up page when the factor is off, or disabling and
 * issuing new codes when it is on, the latter two through withCurrentCode. Each ends by reading
 * the status again after a success, so the rows show what the server says and not a local guess.
 * Code that changes m_busy or m_loading must call render for it to show.
 */
#include "features/security/screens/two_factor_settings_screen.h"

#include "core/network/api_providers.h"
#include "core/platform/crash_hooks.h"
#include "core/services/auth_service.h"
#include "core/utils/app_error_mapper.h"
#include "features/security/screens/two_factor_backup_codes_screen.h"
#include "features/security/screens/two_factor_setup_screen.h"
#include "features/security/widgets/security_page_frame.h"
#include "features/security/widgets/two_factor_code_dialog.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_settings_group.h"
#include "ui/kit/desk_settings_intro.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/kit/desk_skeletons.h"
#include "ui/kit/desk_status_pill.h"
#include "ui/kit/desk_window_header.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {
QString text(const char* key)
{
    return UiLanguage::text(QString::fromLatin1(key));
}

// Every page opened from here goes through this one route name; the task yields the value the page
// is popped with.
QCoro::Task<QVariant> pushSettingsPage(PageBuilder builder)
{
    return pushRoutePage(QStringLiteral("settings-page"), std::move(builder));
}
} // namespace

TwoFactorSettingsScreen::TwoFactorSettingsScreen(QWidget* parent)
    : QWidget(parent),
      m_authService(std::make_shared<AuthService>(ProviderContainer::current().read(dioProvider),
                                                  ProviderContainer::current().read(apiUrlProvider))),
      m_frame(new SecurityPageFrame(QString()))
{
    setObjectName(QStringLiteral("twoFactorSettingsScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // m_loading starts true, so this first render shows the title and the placeholder before the
    // request is started.
    render();
    startDetached(loadStatus());
}

TwoFactorSettingsScreen::~TwoFactorSettingsScreen() = default;

void TwoFactorSettingsScreen::changeEvent(QEvent* event)
{
    // Texts are looked up while the body is built, so a new language needs a full rebuild. The
    // stored status is reused and no request is sent.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        render();
}

// Does not raise m_loading itself: after the set-up or an action the old rows stay in view until
// the answer arrives, and only the first load and the retry show the placeholder. A failure ends
// up in m_status instead of being thrown, so callers need not handle a failed read.
QCoro::Task<void> TwoFactorSettingsScreen::loadStatus()
{
    // The screen may be destroyed while the request runs. The QPointer then turns null, and no
    // member may be touched after the await before it is checked. The local copy of the service
    // keeps that object alive for the call.
    QPointer<TwoFactorSettingsScreen> guard(this);
    std::shared_ptr<AuthService> service = m_authService;
    std::optional<TwoFactorStatus> status;
    try {
        status = co_await service->getTwoFactorStatus();
    } catch (...) {
        // A malformed answer is as unreadable as a refused one.
        status = TwoFactorStatus::failed(std::current_exception());
    }
    if (!guard)
        co_return;
    m_status = std::move(status);
    m_loading = false;
    render();
}

// Clears the body and builds it anew from the current state, in a fixed order of cases: loading,
// failed, on, off. The first three return early, so the code at the end is reached just for the
// last.
void TwoFactorSettingsScreen::render()
{
    m_frame->header()->setTitle(text("two_factor_authentication"));
    m_frame->clearBody();
    QVBoxLayout* body = m_frame->body();
    // The pill needs a status that was read and is current. During a retry m_status still holds
    // the old failure, and on the first load it is empty; in both cases the pill stays null.
    const bool known = !m_loading && m_status && !m_status->isFailed();
    DeskStatusPill* pill = nullptr;
    if (known) {
        pill = new DeskStatusPill(m_status->enabled() ? text("on") : text("off"), m_status->enabled());
        pill->setObjectName(QStringLiteral("twoFactorPill"));
    }
    body->addWidget(new DeskSettingsIntro({.icon = QStringLiteral("shield"),
                                           .title = text("authenticator_code"),
                                           .text = text("requires_a_code_from_your_authenticator_app_2"),
                                           .pill = pill}));
    if (m_loading) {
        auto* placeholder = new DeskSkeletonList(1);
        placeholder->setObjectName(QStringLiteral("twoFactorPlaceholder"));
        body->addWidget(placeholder);
        return;
    }
    // Turns a member coroutine into a tap handler. While m_busy is set it returns an empty
    // function, so the rows built then start nothing; they come back to life when withCurrentCode
    // renders again at its end.
    const auto tap = [this](auto action) -> std::function<void()> {
        if (m_busy)
            return {};
        return [this, action] { startDetached((this->*action)()); };
    };
    // Tested before the on and off cases, so a failed read can reach neither of them and offers
    // only the retry.
    if (m_status && m_status->isFailed()) {
        const bool french = UiLanguage::isFrench();
        auto* retry =
            new DeskButton({.label = text("retry_2"), .icon = QStringLiteral("refresh"), .onPressed = [this] {
                                // The flag has to be set before render, which picks the
                                // placeholder by it; loadStatus lowers it again when the answer is
                                // in.
                                m_loading = true;
                                render();
                                startDetached(loadStatus());
                            }});
        retry->setObjectName(QStringLiteral("twoFactorRetry"));
        auto* row = new DeskSettingsRow(
            {.icon = QStringLiteral("error_outline"),
             .title = AppErrorMapper::toUserMessage(m_status->error(), securityLanguageCode()),
             .subtitle = french ? QStringLiteral("L'état du 2FA n'a pas pu être lu.")
                                : QStringLiteral("The 2FA status could not be read."),
             .trailing = retry});
        row->setObjectName(QStringLiteral("twoFactorStatusError"));
        body->addWidget(new DeskSettingsGroup({.children = {row}}));
        return;
    }
    if (m_status && m_status->enabled()) {
        // A status with 8 codes left reads "8 remaining", or "8 restants" in French.
        const QString remaining =
            QString::number(m_status->remainingBackupCodes()) +
            (UiLanguage::isFrench() ? QStringLiteral(" restants") : QStringLiteral(" remaining"));
        auto* codes = new DeskSettingsRow({.icon = QStringLiteral("vpn_key"),
                                           .title = text("backup_codes"),
                                           .value = remaining,
                                           .onTap = tap(&TwoFactorSettingsScreen::regenerateBackupCodes)});
        codes->setObjectName(QStringLiteral("backupCodesRow"));
        body->addWidget(
            new DeskSettingsGroup({.title = text("recovery"),
                                   .children = {codes},
                                   .footer = text("each_backup_code_replaces_the_authenticator")}));
        auto* off = new DeskSettingsRow({.icon = QStringLiteral("shield"),
                                         .title = text("disable_2fa"),
                                         .onTap = tap(&TwoFactorSettingsScreen::disable),
                                         .danger = true});
        off->setObjectName(QStringLiteral("disableTwoFactorRow"));
        body->addWidget(new DeskSettingsGroup({.children = {off}}));
        return;
    }
    // The status was read and the factor is off, so the set-up is the one thing to offer.
    auto* on = new DeskSettingsRow({.icon = QStringLiteral("qr_code_2"),
                                    .title = text("enable_2fa"),
                                    .subtitle = text("scan_a_qr_code_with_your_app"),
                                    .onTap = tap(&TwoFactorSettingsScreen::startSetup)});
    on->setObjectName(QStringLiteral("enableTwoFactorRow"));
    body->addWidget(new DeskSettingsGroup({.children = {on}}));
}

// Opens the set-up page and waits until it closes. The status is read again only if the page was
// popped with true; closed with anything else, the rows stay as they are.
QCoro::Task<void> TwoFactorSettingsScreen::startSetup()
{
    if (m_busy)
        co_return;
    QPointer<TwoFactorSettingsScreen> guard(this);
    PageBuilder builder = [](const RouteMatch&, Router&) -> QWidget* { return new TwoFactorSetupScreen; };
    QCoro::Task<QVariant> page = pushSettingsPage(std::move(builder));
    const QVariant result = co_await std::move(page);
    if (!guard || result != QVariant(true))
        co_return;
    QCoro::Task<void> reading = loadStatus();
    co_await std::move(reading);
}

// Shared path of disable and regenerateBackupCodes: prompt, lock the rows, run the action, show a
// failure, unlock. The title and action are taken by value, so they live in the coroutine while it
// is suspended.
QCoro::Task<void> TwoFactorSettingsScreen::withCurrentCode(QString title, CodeAction action)
{
    if (m_busy)
        co_return;
    QPointer<TwoFactorSettingsScreen> guard(this);
    QCoro::Task<std::optional<QString>> asking = promptForTwoFactorCode(this, title);
    const std::optional<QString> code = co_await std::move(asking);
    // m_busy is not yet set while the dialog is open, so it is tested a second time here in case
    // another action began meanwhile. A dismissed prompt and an empty code both end quietly.
    if (!guard || !code || code->isEmpty() || m_busy)
        co_return;
    m_busy = true;
    // Rebuilds the rows without handlers for as long as the action runs.
    render();
    std::exception_ptr failure;
    try {
        QCoro::Task<void> acting = (this->*action)(*code);
        co_await std::move(acting);
    } catch (...) {
        // Kept for after the guard check: the screen may be gone by the time the action fails, and
        // showError needs it.
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure)
        showError(failure);
    // Reached after success and failure alike. The action's own loadStatus rendered while m_busy
    // was still set, so this last render is what gives the rows their handlers back.
    m_busy = false;
    render();
}

QCoro::Task<void> TwoFactorSettingsScreen::disable()
{
    // Not a coroutine itself; it hands on the task of withCurrentCode, which asks for the code and
    // then calls disableWith.
    return withCurrentCode(text("disable_2fa"), &TwoFactorSettingsScreen::disableWith);
}

QCoro::Task<void> TwoFactorSettingsScreen::disableWith(QString code)
{
    QPointer<TwoFactorSettingsScreen> guard(this);
    std::shared_ptr<AuthService> service = m_authService;
    // An error thrown here skips the reading below and travels up to withCurrentCode, which shows
    // it.
    co_await service->disableTwoFactor(code);
    if (!guard)
        co_return;
    QCoro::Task<void> reading = loadStatus();
    co_await std::move(reading);
}

QCoro::Task<void> TwoFactorSettingsScreen::regenerateBackupCodes()
{
    return withCurrentCode(text("regenerate_codes"), &TwoFactorSettingsScreen::regenerateWith);
}

QCoro::Task<void> TwoFactorSettingsScreen::regenerateWith(QString code)
{
    QPointer<TwoFactorSettingsScreen> guard(this);
    std::shared_ptr<AuthService> service = m_authService;
    const QStringList issued = co_await service->regenerateBackupCodes(code);
    if (!guard)
        co_return;
    // The codes are captured by value because the router runs the builder, and the page then keeps
    // its own list.
    PageBuilder builder = [issued](const RouteMatch&, Router&) -> QWidget* {
        return new TwoFactorBackupCodesScreen(issued);
    };
    QCoro::Task<QVariant> page = pushSettingsPage(std::move(builder));
    // The screen stays busy until the codes page is closed; only then is the number of codes left
    // read again.
    co_await std::move(page);
    if (!guard)
        co_return;
    QCoro::Task<void> reading = loadStatus();
    co_await std::move(reading);
}

void TwoFactorSettingsScreen::showError(std::exception_ptr error)
{
    QString message;
    // The server's "Invalid code" gets a short text of its own in either language; all other
    // errors go through the general mapper.
    if (AppErrorMapper::containsErrorKey(error, QStringLiteral("Invalid code")))
        message = UiLanguage::isFrench() ? QStringLiteral("Code invalide.") : QStringLiteral("Invalid code.");
    else
        message = AppErrorMapper::toUserMessage(error, securityLanguageCode());
    ZelkSnackBar::show(this, message, ZelkSnackBar::Tone::Error);
}

void openTwoFactorSettingsScreen()
{
    // The lambda captures nothing, which matters because the lambda object is gone once this
    // statement ends while its coroutine may still be waiting for the page. A value it needs
    // should be a parameter, not a capture.
    startDetached([]() -> QCoro::Task<void> {
        PageBuilder builder = [](const RouteMatch&, Router&) -> QWidget* {
            return new TwoFactorSettingsScreen;
        };
        QCoro::Task<QVariant> page = pushSettingsPage(std::move(builder));
        co_await std::move(page);
    }());
}
