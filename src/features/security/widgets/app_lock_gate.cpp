#include "features/security/widgets/app_lock_gate.h"

#include "core/localization/localization_notifier.h"
#include "core/network/api_providers.h"
#include "core/network/session_expiry.h"
#include "core/platform/app_lifecycle.h"
#include "core/platform/clock.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/providers/app_lock_enabled_provider.h"
#include "core/services/app_lock_service.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_api.h"
#include "core/services/session_end_services.h"
#include "features/security/screens/passcode_entry_screen.h"
#include "ui/kit/desk_glass.h"
#include "ui/kit/desk_halos.h"
#include "ui/kit/desktop_layout.h"
#include "ui/navigation/router_provider.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <utility>

namespace {
constexpr int kPanelWidth = 400;
constexpr int kPanelHeight = 620;

QDateTime now()
{
    const auto& clock = Platform::current().clock;
    return clock ? clock->now() : QDateTime::currentDateTime();
}

} // namespace

AppLockGate::AppLockGate(std::function<QWidget*()> buildChild, QWidget* parent)
    : QWidget(parent), m_buildChild(std::move(buildChild))
{
    setObjectName(QStringLiteral("appLockGate"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this,
            &AppLockGate::onApplicationStateChanged);
    m_expiryTicket = SessionExpiry::setOnSessionExpired(
        [gate = QPointer<AppLockGate>(this)] { return AppLockGate::signOut(gate); });
    startDetached(evaluateLockState());
}

AppLockGate::~AppLockGate()
{
    SessionExpiry::clearOnSessionExpired(m_expiryTicket);
}

void AppLockGate::paintEvent(QPaintEvent*)
{
    // Nothing is built before the first decision: a plain black window.
    if (m_state == LockState::Undecided)
        QPainter(this).fillRect(rect(), Qt::black);
}

void AppLockGate::onApplicationStateChanged(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended: {
        // Our own biometric prompt and the system dialogs are no trip away.
        AppLockService& lock = AppLockService::instance();
        if (lock.isSystemPromptActive() || lock.suppressionCount() >= 1)
            return;
        m_backgrounded = true;
        if (!m_backgroundedAt)
            m_backgroundedAt = now();
        return;
    }
    case Qt::ApplicationActive:
    case Qt::ApplicationInactive: {
        // Back in sight, focused or not: a window restored without the focus
        // must not show the application before the decision.
        if (!m_backgrounded)
            return;
        m_backgrounded = false;
        const std::optional<QDateTime> since = std::exchange(m_backgroundedAt, std::nullopt);
        startDetached(evaluateLockState(since));
        return;
    }
    }
}

QCoro::Task<void> AppLockGate::evaluateLockState(std::optional<QDateTime> backgroundedAt)
{
    QPointer<AppLockGate> guard(this);
    // Only the newest evaluation decides: an older one that ends later says nothing.
    const quint64 evaluation = ++m_evaluation;
    const auto current = [&] { return guard && m_evaluation == evaluation; };
    const AuthStorageService storage;
    const bool signedIn = co_await storage.isAuthenticated();
    if (!current())
        co_return;
    if (!signedIn) {
        apply(false);
        co_return;
    }
    bool lock = true;
    try {
        AppLockService& service = AppLockService::instance();
        lock = co_await service.isEnabled();
        if (!current())
            co_return;
        if (lock && backgroundedAt && m_state == LockState::Unlocked) {
            const int grace = co_await service.getGraceSeconds();
            if (!current())
                co_return;
            const qint64 elapsedMs = backgroundedAt->msecsTo(now());
            if (grace > 0 && elapsedMs >= 0 && elapsedMs / 1000 < grace)
                lock = false;
        }
    } catch (...) {
        // The lock state cannot be read while a session is stored: stay closed.
        // Forgetting the code is the way out.
        lock = true;
    }
    if (!current())
        co_return;
    apply(lock);
}

void AppLockGate::apply(bool lock)
{
    const bool first = m_state == LockState::Undecided;
    if (first && m_buildChild) {
        m_child = m_buildChild();
        m_buildChild = nullptr;
        if (m_child) {
            static_cast<QGridLayout*>(layout())->addWidget(m_child, 0, 0);
            m_child->lower();
        }
    }
    if (lock) {
        ++m_generation;
        m_state = LockState::Locked;
        // Hidden, the application keeps its state and keeps running, but is
        // neither painted nor reachable by pointer, keyboard or screen reader.
        if (m_child)
            m_child->hide();
        showLockScreen();
    } else {
        m_state = LockState::Unlocked;
        removeLockScreen();
        if (m_child)
            m_child->show();
    }
    update();
}

void AppLockGate::showLockScreen()
{
    removeLockScreen();
    auto* halos = new DeskHalos;
    halos->setObjectName(QStringLiteral("lockScreen"));
    auto* centre = new QGridLayout(halos);
    auto* glass = new DeskGlass(20);
    glass->setFixedSize(kPanelWidth, kPanelHeight);
    auto* scope = new QWidget;
    auto* desktop = new DesktopLayout(scope);
    desktop->set(true, false);
    auto* scopeRows = new QVBoxLayout(scope);
    scopeRows->setContentsMargins(0, 0, 0, 0);

    const bool french =
        appLanguageCode(ProviderContainer::current().read(localizationProvider)) == QStringLiteral("fr");
    QPointer<AppLockGate> gate(this);
    const auto forgot = [gate] {
        if (gate)
            startDetached(gate->handleForgotCode());
    };
    m_entry = new PasscodeEntryScreen({.onUnlocked =
                                           [gate] {
                                               if (gate)
                                                   gate->apply(false);
                                           },
                                       .title = zelkText(french, QStringLiteral("zelk_is_locked")),
                                       .subtitle = std::nullopt,
                                       .onForgotCode = forgot,
                                       .onAttemptsExhausted = forgot});
    // Each lock gets a new screen: an empty code, fresh counters, a new prompt.
    m_entry->setProperty("lockGeneration", m_generation);
    scopeRows->addWidget(m_entry);
    glass->setChild(scope);
    centre->addWidget(glass, 0, 0, Qt::AlignCenter);
    m_lockLayer = halos;
    static_cast<QGridLayout*>(layout())->addWidget(m_lockLayer, 0, 0);
    m_lockLayer->raise();
    m_lockLayer->show();
}

void AppLockGate::removeLockScreen()
{
    if (!m_lockLayer)
        return;
    layout()->removeWidget(m_lockLayer);
    m_lockLayer->hide();
    m_lockLayer->deleteLater();
    m_lockLayer = nullptr;
    m_entry = nullptr;
}

QCoro::Task<void> AppLockGate::handleForgotCode()
{
    // One way out at a time: a second click while the first runs does nothing.
    if (m_forgetting)
        co_return;
    m_forgetting = true;
    QPointer<AppLockGate> guard(this);
    // A lock that could not be switched off entirely still lets the user out,
    // and the end of the session removes its keys again. The failure goes to
    // the crash reports.
    std::exception_ptr disableFailure;
    try {
        co_await AppLockService::instance().disable();
    } catch (...) {
        disableFailure = std::current_exception();
    }
    // The token is still stored, so the server can end this device's session.
    try {
        SessionApi sessions(ProviderContainer::current().read(dioProvider));
        co_await sessions.logout();
    } catch (...) {
    }
    co_await signOut(guard, LockKeys::Removed);
    if (guard)
        guard->m_forgetting = false;
    if (disableFailure)
        CrashHooks::reportUncaught(disableFailure);
}

QCoro::Task<void> AppLockGate::signOut(QPointer<AppLockGate> gate, LockKeys lockKeys)
{
    ProviderContainer& container = ProviderContainer::current();
    const auto endServices = container.read(sessionEndServicesProvider);
    // Neither may stop the sign-out.
    try {
        co_await endServices->removePushToken();
    } catch (...) {
    }
    try {
        co_await endServices->cancelAllReminderNotifications();
    } catch (...) {
    }
    // Every feature's in-memory resets (channels, states, the lock flag), then
    // the wipe of the session and the caches.
    // A wipe that failed somewhere still ends the session on screen; the
    // failure goes to the crash reports once the user is at sign-in.
    std::exception_ptr wipeFailure;
    try {
        AuthStorageService storage;
        co_await storage.clearSession();
    } catch (...) {
        wipeFailure = std::current_exception();
    }
    // The next session must not open behind a code nobody knows.
    bool lockLeft = false;
    if (lockKeys == LockKeys::Removed) {
        try {
            co_await AppLockService::instance().disable();
        } catch (...) {
            lockLeft = true;
            if (!wipeFailure)
                wipeFailure = std::current_exception();
        }
    }
    if (gate) {
        gate->apply(false);
        container.read(routerProvider)->go(QStringLiteral("/auth"));
        if (lockLeft) {
            const bool french = appLanguageCode(container.read(localizationProvider)) == QStringLiteral("fr");
            ZelkSnackBar::show(gate, zelkText(french, QStringLiteral("app_lock_could_not_be_removed")),
                               ZelkSnackBar::Tone::Error);
        }
    }
    if (wipeFailure)
        CrashHooks::reportUncaught(wipeFailure);
}
