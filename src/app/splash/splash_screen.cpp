/*
 * Runs the start-up decision behind the splash. After a short wait the chain looks for a chosen
 * language, then for a stored version verdict, and then routes by session. A stored "ok" lets the
 * user through at once while the version is checked again in the background; otherwise the
 * server's answer is awaited first. The steps are coroutines that can outlive the widget, so they
 * hold a QPointer to it and look at it again after waiting. stillDeciding() guards the navigation
 * that follows a wait and arranges for the chain to restart when the splash is uncovered.
 */
#include "app/splash/splash_screen.h"

#include "app/splash/splash_services.h"
#include "core/config/app_config.h"
#include "core/localization/localization_notifier.h"
#include "core/network/http_client.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/services/app_review_service.h"
#include "core/services/auth_storage_service.h"
#include "core/services/auth_storage_service_provider.h"
#include "core/services/version_check_service.h"
#include "features/guided_setup/services/home_or_setup_route.h"
#include "ui/kit/desk_surface.h"
#include "ui/kit/desk_tone.h"
#include "ui/kit/plain_label.h"
#include "ui/navigation/router.h"
#include "ui/theme/font_warm_up.h"
#include "ui/theme/theme_follow.h"
#include "ui/widgets/progress_spinner.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QSslSocket>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace {
QString currentLanguageParameter()
{
    return VersionCheckService::languageParameter(ProviderContainer::current().read(localizationProvider));
}

// The verdict is filed under the code version, so the answer for one version is not read for
// another. Without a preferences store nothing is kept.
void storeVerdict(const QString& codeVersion, bool allowed)
{
    if (const auto& preferences = Platform::current().preferences) {
        preferences->setValue(VersionCheckService::verdictKey(codeVersion),
                              allowed ? VersionCheckService::kVerdictOk
                                      : VersionCheckService::kVerdictBlocked);
        // Written out now, so that the next launch finds the verdict even if this run ends
        // abruptly.
        preferences->sync();
    }
}

void showUpdateRequired(QWidget* window, const VersionCheckResponse& response)
{
    ProviderContainer::current()
        .read(splashServicesProvider)
        ->showUpdateRequired(window, response.messageRetour, response.firstUpdateLink());
}
} // namespace

SplashScreen::SplashScreen(Router& router, QWidget* parent)
    : QWidget(parent), m_router(&router), m_versionCheck(std::make_shared<VersionCheckService>(
                                              std::make_shared<HttpClient>(), AppConfig::current().apiUrl())),
      m_review(std::make_shared<AppReviewService>())
{
    setObjectName(QStringLiteral("splashScreen"));
    // The chain's wait counts from here: building and painting the splash
    // happen during it, not before it.
    startChain();
    // The theme's surface, drawn by a style sheet of its own: the app's sheet would put back a palette.
    setAttribute(Qt::WA_StyledBackground);

    auto* layout = new QVBoxLayout(this);
    auto* logo = new PlainLabel(this);
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/splash/splash_logo.png"))
                        .scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    m_spinner = new ProgressSpinner(24, Qt::white, 2.5, this);
    // Hidden through opacity instead of hide(): the spinner keeps its room in the layout, and the
    // logo does not shift when it appears.
    auto* fade = new QGraphicsOpacityEffect(m_spinner);
    fade->setOpacity(0.0);
    m_spinner->setGraphicsEffect(fade);
    layout->addStretch();
    layout->addWidget(logo, 0, Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    layout->addSpacing(48);
    ThemeFollow::track(this, [this](bool dark) {
        // The type selector limits the background to the splash, so the logo and spinner do not
        // inherit it.
        setStyleSheet(QStringLiteral("SplashScreen { background: %1; }").arg(deskSurface(dark).name()));
        m_spinner->setColor(DeskTone::muted(dark));
    });

    // Counted from construction like the chain's own wait: the chain starts at 300 ms and the
    // spinner at 1200 ms, so a decision made within about 900 ms shows no spinner.
    QTimer::singleShot(kSpinnerDelayMs, this, &SplashScreen::showSpinner);
}

SplashScreen::~SplashScreen() = default;

// Queues the warm-up at the first paint only. The zero timer lets this paint finish before the
// slow loading starts.
void SplashScreen::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Once the splash is on screen, its wait is idle time.
    if (!std::exchange(m_warmUpQueued, true))
        QTimer::singleShot(0, this, &SplashScreen::warmUp);
}

void SplashScreen::warmUp()
{
    FontWarmUp::run();
    // Called for the loading it causes; the answer is not used.
    QSslSocket::supportsSsl();
}

void SplashScreen::showSpinner()
{
    m_spinnerShown = true;
    // No start value is set, so the fade begins at the effect's current opacity, 0.0, and is
    // complete 400 ms later, about 1600 ms after construction.
    auto* animation = new QPropertyAnimation(m_spinner->graphicsEffect(), "opacity", this);
    animation->setDuration(400);
    animation->setEndValue(1.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void SplashScreen::startChain()
{
    // A timer of the screen's own: a splash closed during the wait leaves no
    // chain behind, waiting for nothing.
    QTimer::singleShot(kChainDelayMs, this, [this] { startDetached(runChain()); });
}

// One pass of the decision, from the language to the session. It ends early without routing when
// the splash is no longer the page shown.
QCoro::Task<void> SplashScreen::runChain()
{
    // The coroutine is detached and may resume after the screen is destroyed; the pointer is null
    // then, and no member may be touched.
    QPointer<SplashScreen> self(this);
    if (!stillDeciding())
        co_return;

    const auto preferences = Platform::current().preferences;
    // The language comes first because the version check sends it to the server. A missing store
    // is treated like a missing choice.
    if (!preferences || !preferences->contains(LocalizationNotifier::kLanguageKey)) {
        m_router->go(QStringLiteral("/language-selection"));
        co_return;
    }

    const QString codeVersion = VersionCheckService::currentCodeVersion();
    if (preferences->getString(VersionCheckService::verdictKey(codeVersion)) ==
        VersionCheckService::kVerdictOk) {
        // Static and given its own copies, since routeSession() below may replace this screen
        // before the check answers.
        startDetached(recheckInBackground(m_versionCheck, QPointer<QWidget>(window()), codeVersion));
        co_await routeSession();
        co_return;
    }

    bool failed = false;
    try {
        // Held here: the check may end after this screen has gone.
        const std::shared_ptr<VersionCheckService> service = m_versionCheck;
        const VersionCheckResponse response = co_await service->checkVersion(
            codeVersion, currentLanguageParameter(), VersionCheckService::deviceDescription());
        if (!self)
            co_return;
        // Stored before the verdict is acted on, so a blocked version is remembered and the next
        // launch waits for the server again instead of taking the fast path.
        storeVerdict(codeVersion, response.isAllowed());
        if (!response.isAllowed()) {
            showUpdateRequired(window(), response);
            co_return;
        }
        // Inside the try, so a failure while routing the session also ends in the dialog with a
        // retry.
        co_await routeSession();
        co_return;
    } catch (...) {
        failed = true;
    }
    if (failed && self) {
        // A retry goes through startChain(), so it repeats the wait and every step. The splash may
        // be gone by the time the user presses it, hence the check inside.
        ProviderContainer::current().read(splashServicesProvider)->showConnectionRequired(window(), [self] {
            if (self)
                self->startChain();
        });
    }
}

// More than a query: when the location is still the splash but another page lies on top, it sets
// m_resumeWhenShown so that showEvent() restarts the chain. When the location has changed, the
// flag is left as it was.
bool SplashScreen::stillDeciding()
{
    if (!m_router || m_router->location() != Router::kSplashLocation)
        return false;
    // A page pushed over the splash is shown and may be awaited: going
    // elsewhere now would drop it from under its owner. The decision starts
    // again once the splash shows anew.
    const bool onTop = !m_router->pages().isEmpty() && m_router->pages().last().widget == this;
    m_resumeWhenShown = !onTop;
    return onTop;
}

void SplashScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Cleared as it is read, so one interruption leads to one restart. At the first show the flag
    // is still false, and the chain started by the constructor is not doubled.
    if (std::exchange(m_resumeWhenShown, false))
        startChain();
}

// Sends a signed-in user to home or setup, and others to onboarding the first time and to sign-in
// afterwards.
QCoro::Task<void> SplashScreen::routeSession()
{
    QPointer<SplashScreen> self(this);
    ProviderContainer& container = ProviderContainer::current();
    const auto storage = container.read(authStorageServiceProvider);
    const bool signedIn = co_await storage->isAuthenticated();
    if (!self || !stillDeciding())
        co_return;

    if (signedIn) {
        const auto services = container.read(splashServicesProvider);
        // Without a stored user id there is no cache to fill from, and the routing goes on all the
        // same. The cache is filled before the fresh initialisation starts below.
        if (const std::optional<qint64> userId = co_await storage->getUserId())
            co_await services->hydrateHomeFromCache(container, *userId);
        if (!self)
            co_return;
        services->restartHomeInitialization(container);
        // The service is a parameter and not a capture: the coroutine keeps its parameters,
        // whereas captures would vanish with the temporary lambda.
        startDetached([](std::shared_ptr<AppReviewService> review) -> QCoro::Task<void> {
            co_await review->checkAndRequestReview();
        }(m_review));
        const QString location = co_await homeOrSetupRoute(container);
        // Asked again because the awaits above gave the user time to navigate elsewhere.
        if (self && stillDeciding())
            m_router->go(location);
        co_return;
    }

    const auto preferences = Platform::current().preferences;
    if (preferences && preferences->getBool(kOnboardingSeenKey).value_or(false)) {
        m_router->go(QStringLiteral("/auth"));
        co_return;
    }
    if (preferences) {
        // Marked as seen before it opens, so a user who quits midway gets "/auth" at the next
        // signed-out start.
        preferences->setValue(kOnboardingSeenKey, true);
        preferences->sync();
    }
    m_router->go(QStringLiteral("/onboarding"));
}

QCoro::Task<void> SplashScreen::recheckInBackground(std::shared_ptr<VersionCheckService> service,
                                                    QPointer<QWidget> window, QString codeVersion)
{
    try {
        const VersionCheckResponse response = co_await service->checkVersion(
            codeVersion, currentLanguageParameter(), VersionCheckService::deviceDescription());
        storeVerdict(codeVersion, response.isAllowed());
        // Over whatever screen the user has reached meanwhile.
        if (!response.isAllowed() && window)
            showUpdateRequired(window, response);
    } catch (...) {
        // Without a network the stored verdict stands.
    }
}
