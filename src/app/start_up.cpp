#include "app/start_up.h"

#include "app/feature_links.h"
#include "app/in_window_notices.h"
#include "app/main_app.h"
#include "app/router/router_notification_navigation.h"
#include "core/config/app_config.h"
#include "core/platform/app_lifecycle.h"
#include "core/platform/crash_hooks.h"
#include "core/platform/crash_reporter.h"
#include "core/platform/desktop_notifications.h"
#include "core/platform/firebase_core.h"
#include "core/platform/mac_setup.h"
#include "core/platform/screen_lock_monitor.h"
#include "core/providers/provider_container.h"
#include "core/services/firebase_messaging_service.h"
#include "core/services/local_notification_service.h"
#include "core/services/notification_service.h"
#include "core/utils/keep_freed_memory.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>
#include <cstdio>

namespace {
// The application goes to the background when its main window is minimised or
// hidden, or when the desktop session locks its screen.
void followBackground(ZelkHost* host)
{
    AppLifecycle& lifecycle = AppLifecycle::instance();
    if (host->window) {
        // Made now, so that the native window is followed from its first show.
        host->window->winId();
        lifecycle.watchWindow(host->window->windowHandle());
    }
    if (const auto& screenLock = Platform::current().screenLock)
        screenLock->start([](bool locked) { AppLifecycle::instance().setScreenLocked(locked); });
}

QCoro::Task<void> finishStartUp(ZelkHost* host)
{
    const PlatformRegistry& platform = Platform::current();
    if (platform.firebaseCore)
        co_await platform.firebaseCore->initialize();
    if (platform.crashReporter)
        platform.crashReporter->setCollectionEnabled(true);
    CrashHooks::install(platform.crashReporter.get());
    if (host->setUncaughtErrorHandler)
        host->setUncaughtErrorHandler(&CrashHooks::reportUncaught);

    // The one container of the application; the view tree and the services
    // started here read the same providers through it.
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    FeatureLinks::install(ProviderContainer::current());
    // Values are released while the application and its widgets still exist.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { ProviderContainer::setCurrent(nullptr); });
    // Taps on notifications open their pages through the same container's router.
    FirebaseMessagingService::instance().setNavigation(std::make_shared<RouterNotificationNavigation>());
    if (platform.notifications)
        platform.notifications->setFallback(InWindowNotices::over(host->window));

    // Push first: on a platform without it the verdict comes at once, so local
    // scheduling never waits for it.
    co_await FirebaseMessagingService::instance().initialize();
    NotificationService::instance()->initialize();
    co_await LocalNotificationService::instance()->initialize();
    startDetached(LocalNotificationService::instance()->dropLocalRemindersIfPushAvailable());

    if (host->window)
        host->window->setCentralWidget(new MainApp);
}
} // namespace

bool StartUp::loadConfiguration(const QString& path)
{
    try {
        AppConfig config = AppConfig::loadFile(path);
#ifdef NDEBUG
        if (config.value(QStringLiteral("API_URL")).isEmpty())
            throw ConfigurationError("API_URL is missing from the configuration file .env");
#endif
        AppConfig::setCurrent(std::move(config));
        return true;
    } catch (const ConfigurationError& e) {
        std::fprintf(stderr, "Zelk cannot start: %s\n", e.what());
        return false;
    }
}

int StartUp::run(ZelkHost* host)
{
    KeepFreedMemory::install();
    Platform::install(host->platform);
    startDetached(setUpMacPlatform());
    if (!loadConfiguration(kConfigurationPath))
        return kConfigurationErrorStatus;
    followBackground(host);
    startDetached(finishStartUp(host));
    return 0;
}
