/*
 * Picks the default paths for app files and fills a registry with one object for each platform
 * interface it sets. The paths come in as an argument, so a caller can use defaultPlatformPaths()
 * or direct the files elsewhere. The file dialogs and the registry share a single preferences
 * store, which ties the order of the steps: the store has to exist before the dialogs are made.
 */
#include "platform/linux/register_platform_plugins.h"

#include "platform/linux/dbus_screen_lock_monitor.h"
#include "platform/linux/desktop_network_settings.h"
#include "platform/linux/desktop_url_launcher.h"
#include "platform/linux/file_crash_reporter.h"
#include "platform/linux/freedesktop_notifications.h"
#include "platform/linux/keychain_secure_storage.h"
#include "platform/linux/noop_firebase_core.h"
#include "platform/linux/portal_desktop_appearance.h"
#include "platform/linux/qt_file_dialogs.h"
#include "platform/linux/qt_location_services.h"
#include "platform/linux/recording_window_styling.h"
#include "platform/linux/settings_preferences_store.h"
#include "platform/linux/system_clock.h"
#include "platform/linux/system_device_info.h"
#include "platform/linux/unavailable_biometrics.h"
#include "platform/linux/unavailable_push_messaging.h"
#include "platform/linux/unavailable_review_prompt.h"

#include <QDir>
#include <QStandardPaths>

// Both locations depend on the application and organisation names, so these must be set on the
// application before this is called.
PlatformPaths defaultPlatformPaths()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return {data, QDir(config).filePath(QStringLiteral("preferences.ini"))};
}

PlatformRegistry registerPlatformPlugins(const PlatformPaths& paths)
{
    PlatformRegistry r;
    // Notes a name in r.registered; the list follows the order of the add() calls, so moving one
    // changes what a reader of the list sees.
    auto add = [&r](const char* name) { r.registered.append(QString::fromLatin1(name)); };
    r.deviceInfo = std::make_shared<SystemDeviceInfo>();
    add("device_info");
    // Made well ahead of its own entry because the file dialogs take it. A second store on the
    // same file would plan its writes separately.
    const auto preferences = std::make_shared<SettingsPreferencesStore>(paths.preferencesFile);
    r.fileDialogs = std::make_shared<QtFileDialogs>(preferences);
    // One dialogs object answers for two names.
    add("file_picker");
    add("file_selector");
    r.firebaseCore = std::make_shared<NoopFirebaseCore>();
    add("firebase_core");
    r.crashReporter = std::make_shared<FileCrashReporter>(
        QDir(paths.dataDirectory).filePath(QStringLiteral("crash-reports")));
    add("firebase_crashlytics");
    r.pushMessaging = std::make_shared<UnavailablePushMessaging>();
    add("firebase_messaging");
    r.notifications = std::make_shared<FreedesktopNotifications>();
    add("local_notifications");
    r.secureStorage = std::make_shared<KeychainSecureStorage>(QStringLiteral("Zelk"));
    add("secure_storage");
    r.location = std::make_shared<QtLocationServices>();
    add("geolocator");
    r.reviewPrompt = std::make_shared<UnavailableReviewPrompt>();
    add("in_app_review");
    r.biometrics = std::make_shared<UnavailableBiometrics>();
    add("local_auth");
    r.windowStyling = std::make_shared<RecordingWindowStyling>();
    add("window_utilities");
    r.preferences = preferences;
    add("shared_preferences");
    r.urlLauncher = std::make_shared<DesktopUrlLauncher>();
    add("url_launcher");
    // This layer and the three after it are set without a name, so r.registered is not a full
    // account of the registry.
    r.clock = std::make_shared<SystemClock>();
    r.appearance = std::make_shared<PortalDesktopAppearance>();
    r.screenLock = std::make_shared<DBusScreenLockMonitor>();
    r.networkSettings = DesktopNetworkSettings::forThisSession();
    return r;
}
