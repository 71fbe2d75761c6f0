/*
 * Lists the account's signed-in devices and signs out one or all of the others. load() fetches the
 * list into m_sessions, and render() rebuilds the whole page body from m_sessions, m_loadFailed
 * and m_busy, so state is changed first and render() called after. revoke() and revokeOthers() ask
 * through confirm() and then share run(), which makes the request, reloads the list and reports
 * the outcome. These steps are coroutines that can outlive the screen, so they hold a QPointer to
 * it and test that after waiting, before touching members.
 */
#include "features/security/screens/connected_devices_screen.h"

#include "core/network/api_providers.h"
#include "core/platform/clock.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/services/session_api.h"
#include "core/utils/app_error_mapper.h"
#include "features/security/utils/device_session_texts.h"
#include "features/security/widgets/security_page_frame.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_settings_group.h"
#include "ui/kit/desk_settings_intro.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/kit/desk_skeletons.h"
#include "ui/kit/desk_window_header.h"
#include "ui/kit/plain_label.h"
#include "ui/navigation/forget_push.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
QString text(const char* key)
{
    return UiLanguage::text(QString::fromLatin1(key));
}

QDateTime now()
{
    // The platform's clock comes first, and the system time stands in when none is registered.
    if (const auto& clock = Platform::current().clock)
        return clock->now();
    return QDateTime::currentDateTime();
}

// Shown by render() only while no list has ever been loaded. The retry callback moves into the
// button, and the returned block has no parent until a layout takes it.
QWidget* loadError(std::function<void()> retry)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("devicesLoadError"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 32, 0, 32);
    column->setSpacing(12);
    auto* icon = new PlainLabel(MaterialIcons::glyph(QStringLiteral("wifi_off")));
    icon->setFont(MaterialIcons::font(40));
    icon->setStyleSheet(QStringLiteral("color:#8A8A8A;"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* message = new DeskLabel(text("your_devices_could_not_be_loaded_check_your"),
                                  DeskTextStyle(14, 400, DeskTextTone::muted));
    message->setWrap(true);
    message->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(message);
    auto* button = new DeskButton({.label = text("try_again"), .onPressed = std::move(retry)});
    button->setObjectName(QStringLiteral("devicesRetry"));
    column->addWidget(button, 0, Qt::AlignHCenter);
    return block;
}
} // namespace

ConnectedDevicesScreen::ConnectedDevicesScreen(QWidget* parent)
    : QWidget(parent), m_api(std::make_unique<SessionApi>(ProviderContainer::current().read(dioProvider))),
      m_frame(new SecurityPageFrame(QString()))
{
    setObjectName(QStringLiteral("connectedDevicesScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // Drawn once before loading: m_sessions is still empty, so the placeholder shows.
    render();
    startDetached(load());
}

// Defined here and not in the header, where SessionApi is only declared: unique_ptr needs the
// complete type to delete it.
ConnectedDevicesScreen::~ConnectedDevicesScreen() = default;

void ConnectedDevicesScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The texts are created inside render(), so a new language means rebuilding the body.
    if (event->type() == QEvent::LanguageChange)
        render();
}

QCoro::Task<void> ConnectedDevicesScreen::load()
{
    QPointer<ConnectedDevicesScreen> guard(this);
    // The old failure is cleared and drawn before the request, so a retry replaces the error block
    // with the placeholder while it waits.
    m_loadFailed = false;
    render();
    try {
        QList<DeviceSession> sessions = co_await m_api->list();
        if (!guard)
            co_return;
        // Assigned only after the guard test, since m_sessions belongs to the screen. An empty
        // list from the server still counts as loaded, unlike an empty optional.
        m_sessions = std::move(sessions);
    } catch (...) {
        if (!guard)
            co_return;
        // A list shown before stays.
        m_loadFailed = true;
    }
    render();
}

void ConnectedDevicesScreen::render()
{
    m_frame->header()->setTitle(text("connected_devices_2"));
    // The old widgets go first; without this each call would add a second copy of the page below
    // the first.
    m_frame->clearBody();
    QVBoxLayout* body = m_frame->body();
    body->addWidget(new DeskSettingsIntro({.icon = QStringLiteral("devices"),
                                           .title = text("connected_devices_2"),
                                           .text = text("the_devices_your_zelk_account_is_open_on_if")}));
    // No list yet means either the first load is running or it has failed. Once a list exists, a
    // later failure no longer reaches this branch.
    if (!m_sessions) {
        if (m_loadFailed) {
            body->addWidget(loadError([this] { startDetached(load()); }));
        } else {
            auto* placeholders = new DeskSkeletonList(3);
            placeholders->setObjectName(QStringLiteral("devicesPlaceholder"));
            body->addWidget(placeholders);
        }
        return;
    }
    const bool french = UiLanguage::isFrench();
    // Taken once, so that the rows describe their last activity against the same instant.
    const QDateTime at = now();
    QList<DeviceSession> current;
    QList<DeviceSession> others;
    // Splits the list while keeping the server's order within each half.
    for (const DeviceSession& session : *m_sessions)
        (session.current ? current : others).append(session);
    const auto row = [&](const DeviceSession& session, QWidget* trailing) {
        auto* r = new DeskSettingsRow({.icon = DeviceSessionTexts::icon(session),
                                       .title = DeviceSessionTexts::label(session, french),
                                       .subtitle = DeviceSessionTexts::details(session, at, french),
                                       .trailing = trailing});
        r->setObjectName(QStringLiteral("deviceRow"));
        // All rows share one object name; this property tells which session a row stands for.
        r->setProperty("sessionId", session.id);
        return r;
    };
    if (!current.isEmpty()) {
        QList<QWidget*> rows;
        // No trailing widget here: the device in use gets no log-out button.
        for (const DeviceSession& session : current)
            rows.append(row(session, nullptr));
        auto* group = new DeskSettingsGroup({.title = text("this_device"), .children = rows});
        group->setObjectName(QStringLiteral("thisDeviceGroup"));
        body->addWidget(group);
    }
    QList<QWidget*> rows;
    // The group is kept with a single explanatory row when there are no other devices, and the row
    // that logs out all others still follows.
    if (others.isEmpty()) {
        rows.append(new DeskSettingsRow(
            {.icon = QStringLiteral("check_circle"), .title = text("no_other_device_in_the_list")}));
    }
    for (const DeviceSession& session : others) {
        // While a request runs, the buttons are built with an empty action. The lambda copies the
        // session, because the lists in this method are gone by the time of the click.
        std::function<void()> action;
        if (!m_busy)
            action = [this, session] { startDetached(revoke(session)); };
        auto* button = new DeskButton({.label = text("log_out_2"), .onPressed = action, .danger = true});
        button->setObjectName(QStringLiteral("revokeDevice"));
        rows.append(row(session, button));
    }
    auto* othersGroup = new DeskSettingsGroup({.title = text("other_devices"), .children = rows});
    othersGroup->setObjectName(QStringLiteral("otherDevicesGroup"));
    body->addWidget(othersGroup);
    std::function<void()> all;
    if (!m_busy)
        all = [this] { startDetached(revokeOthers()); };
    auto* allRow = new DeskSettingsRow({.icon = QStringLiteral("logout"),
                                        .title = text("log_out_all_other_devices"),
                                        .onTap = all,
                                        .danger = true});
    allRow->setObjectName(QStringLiteral("revokeOthersRow"));
    body->addWidget(new DeskSettingsGroup(
        {.children = {allRow}, .footer = text("also_logs_out_devices_signed_in_with_an_olde")}));
}

// The action text labels the dialog's confirming button. The result is whatever the dialog returns
// for the user's choice.
QCoro::Task<bool> ConnectedDevicesScreen::confirm(QString action, QString message, QString title)
{
    const bool french = UiLanguage::isFrench();
    const ConfirmDialog::Spec spec{.title = title,
                                   .message = message,
                                   .cancel = french ? QStringLiteral("Annuler") : QStringLiteral("Cancel"),
                                   .confirm = action};
    QCoro::Task<bool> asking = showConfirmDialog(this, spec);
    co_return co_await std::move(asking);
}

// The session is taken by value so that it stays valid while the dialog is open, even if the list
// is reloaded and the row rebuilt.
QCoro::Task<void> ConnectedDevicesScreen::revoke(DeviceSession session)
{
    if (m_busy)
        co_return;
    QPointer<ConnectedDevicesScreen> guard(this);
    const bool french = UiLanguage::isFrench();
    const QString message =
        DeviceSessionTexts::label(session, french) +
        (french ? QStringLiteral(" devra se reconnecter avec le mot de passe du compte.")
                : QStringLiteral(" will have to sign in again with the account password."));
    QCoro::Task<bool> asking = confirm(text("log_out_2"), message, text("log_out_this_device"));
    const bool confirmed = co_await std::move(asking);
    // m_busy is tested again because another sign-out may have started while the dialog was open.
    // The guard comes first, so members are not read once the screen is gone.
    if (!guard || !confirmed || m_busy)
        co_return;
    SessionApi* api = m_api.get();
    const QString id = session.id;
    // The request is not sent yet: run() invokes this after setting m_busy.
    std::function<QCoro::Task<HttpResponse>()> call = [api, id] { return api->revoke(id); };
    QCoro::Task<void> running = run(std::move(call), QStringLiteral("device_logged_out"));
    co_await std::move(running);
}

QCoro::Task<void> ConnectedDevicesScreen::revokeOthers()
{
    if (m_busy)
        co_return;
    QPointer<ConnectedDevicesScreen> guard(this);
    QCoro::Task<bool> asking =
        confirm(text("log_out_all"), text("every_device_except_this_one_will_have_to_si"),
                text("log_out_other_devices"));
    const bool confirmed = co_await std::move(asking);
    if (!guard || !confirmed || m_busy)
        co_return;
    SessionApi* api = m_api.get();
    std::function<QCoro::Task<HttpResponse>()> call = [api] { return api->revokeOthers(); };
    QCoro::Task<void> running = run(std::move(call), QStringLiteral("other_devices_logged_out"));
    co_await std::move(running);
}

// Shared by both sign-outs. The callable is taken by value and so lives in the coroutine's frame
// until the request ends.
QCoro::Task<void> ConnectedDevicesScreen::run(std::function<QCoro::Task<HttpResponse>()> call,
                                              QString successKey)
{
    QPointer<ConnectedDevicesScreen> guard(this);
    m_busy = true;
    render();
    std::exception_ptr failure;
    try {
        // Started inside the try, so an exception thrown while creating the request is handled
        // like one from waiting for it.
        QCoro::Task<HttpResponse> pending = call();
        co_await std::move(pending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure) {
        // A failed request leaves the list as it was; the second render() gives the buttons their
        // actions back.
        m_busy = false;
        render();
        ZelkSnackBar::show(this, AppErrorMapper::toUserMessage(failure, securityLanguageCode()),
                           ZelkSnackBar::Tone::Error);
        co_return;
    }
    // m_busy stays true during the reload, so rows from the old list cannot be acted on. load()
    // catches its own failures, so the message about the sign-out follows either way.
    QCoro::Task<void> reading = load();
    co_await std::move(reading);
    if (!guard)
        co_return;
    m_busy = false;
    // load() has already drawn the new list, but with m_busy set. This pass restores the actions.
    render();
    ZelkSnackBar::show(this, UiLanguage::text(successKey));
}

void openConnectedDevicesScreen()
{
    const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider);
    if (!router)
        return;
    PageBuilder builder = [](const RouteMatch&, Router&) -> QWidget* { return new ConnectedDevicesScreen; };
    forgetPush(router->pushPage(QStringLiteral("settings-page"), std::move(builder)));
}
