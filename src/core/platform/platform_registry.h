#pragma once
// The platform layers that the runner registers and hands to the App. Start-up
// installs them once; services reach them through Platform::current().
#include <QStringList>
#include <memory>

class Biometrics;
class Clock;
class CrashReporter;
class DesktopAppearance;
class DesktopNotifications;
class DeviceInfo;
class FileDialogs;
class FirebaseCore;
class LocationServices;
class NetworkSettings;
class PreferencesStore;
class PushMessaging;
class ReviewPrompt;
class ScreenLockMonitor;
class SecureStorage;
class UrlLauncher;
class WindowStyling;

struct PlatformRegistry {
    std::shared_ptr<DeviceInfo> deviceInfo;
    std::shared_ptr<FileDialogs> fileDialogs;
    std::shared_ptr<FirebaseCore> firebaseCore;
    std::shared_ptr<CrashReporter> crashReporter;
    std::shared_ptr<PushMessaging> pushMessaging;
    // None in tests that show no notice.
    std::shared_ptr<DesktopNotifications> notifications;
    std::shared_ptr<SecureStorage> secureStorage;
    std::shared_ptr<ReviewPrompt> reviewPrompt;
    std::shared_ptr<Biometrics> biometrics;
    std::shared_ptr<WindowStyling> windowStyling;
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<UrlLauncher> urlLauncher;
    std::shared_ptr<Clock> clock;
    // None where the system has no location services.
    std::shared_ptr<LocationServices> location;
    // None where the desktop's light or dark choice cannot be asked.
    std::shared_ptr<DesktopAppearance> appearance;
    // None where the desktop session's screen lock is not followed.
    std::shared_ptr<ScreenLockMonitor> screenLock;
    // None where no network settings can be opened.
    std::shared_ptr<NetworkSettings> networkSettings;
    // Names of the registered layers, in registration order.
    QStringList registered;
};

class Platform {
  public:
    static const PlatformRegistry& current();
    static void install(PlatformRegistry registry);
};
