/*
 * Replaces each platform service with an object that lives in memory, so tests run without a
 * keyring, a notification centre or real dialogs. Tests set public fields to script the answers
 * and read other public fields to see what was asked. The doubles hold little logic of their own
 * and don't keep related fields consistent, so a test sets each one it needs.
 * TestPlatform::install() creates a fresh set, makes it current and returns it, which keeps state
 * from one test out of the next.
 */
#pragma once
// Test doubles of the platform layers, and a helper that installs a full set.
#include "core/platform/biometrics.h"
#include "core/platform/clock.h"
#include "core/platform/crash_reporter.h"
#include "core/platform/desktop_notifications.h"
#include "core/platform/device_info.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/firebase_core.h"
#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "core/platform/push_messaging.h"
#include "core/platform/review_prompt.h"
#include "core/platform/secure_storage.h"
#include "core/platform/url_launcher.h"
#include "core/platform/window_styling.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <utility>

struct RecordedError {
    QString message;
    QString stack;
    bool fatal;
};

class RecordingCrashReporter : public CrashReporter {
  public:
    void setCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
    bool isCollectionEnabled() const override { return collectionEnabled; }
    void recordError(const QString& message, const QString& stack, bool fatal) override
    {
        // Errors are kept even while collection is disabled, so a test can tell that one was
        // reported in that state.
        errors.append({message, stack, fatal});
    }
    bool collectionEnabled = false;
    QList<RecordedError> errors;
};

class FakeFirebaseCore : public FirebaseCore {
  public:
    QCoro::Task<void> initialize() override
    {
        ++initializeCalls;
        co_return;
    }
    int initializeCalls = 0;
};

// A push layer whose permission, token and launching push a test sets; `arrive`,
// `open` and `refreshToken` play what the system would hand the application.
class FakePushMessaging : public PushMessaging {
  public:
    bool isAvailable() const override { return available; }
    QCoro::Task<PushPermission> permissionStatus() override { co_return status; }
    // Returns `permission` but leaves `status` as it was; a test that expects permissionStatus()
    // to follow must set both.
    QCoro::Task<bool> requestPermission() override
    {
        ++permissionRequests;
        co_return permission;
    }
    QCoro::Task<QString> apnsToken() override
    {
        ++apnsTokenRequests;
        // The counter has already gone up here: with apnsTokenMisses = 2, calls 1 and 2 return an
        // empty string and call 3 the token.
        co_return apnsTokenRequests > apnsTokenMisses ? QStringLiteral("apns-token") : QString();
    }
    QCoro::Task<QString> token() override
    {
        ++tokenRequests;
        // A copy: GCC moves a member named in co_return.
        co_return QString(pushToken);
    }
    QCoro::Task<void> deleteToken() override
    {
        // From here token() returns an empty string until a test sets `pushToken` or calls
        // refreshToken().
        pushToken.clear();
        co_return;
    }
    QCoro::Task<std::optional<PushMessage>> initialMessage() override
    {
        // The launching push is handed over once; a second call gets nothing.
        co_return std::exchange(launchedBy, std::nullopt);
    }
    void arrive(const PushMessage& message) const { reportForegroundMessage(message); }
    void open(const PushMessage& message) const { reportOpened(message); }
    void refreshToken(const QString& token)
    {
        // Stored before it is reported, so a listener that calls token() gets the new value.
        pushToken = token;
        reportTokenRefresh(token);
    }
    bool available = false;
    PushPermission status = PushPermission::notDetermined;
    bool permission = false;
    QString pushToken;
    int tokenRequests = 0;
    // How many times the APNs token is missing before it comes.
    int apnsTokenMisses = 0;
    int apnsTokenRequests = 0;
    int permissionRequests = 0;
    std::optional<PushMessage> launchedBy;
};

// Records every call; fails from the call named in `failOn` on.
// Records the notices shown and closed; `tap` reports a tap on the notice last shown under a key.
class RecordingNotifications : public DesktopNotifications {
  public:
    void show(const DesktopNotice& notice) override { shown.append(notice); }
    void close(const QString& key) override { closed.append(key); }
    QCoro::Task<void> requestPermission() override
    {
        ++permissionRequests;
        co_return;
    }
    void tap(const QString& key) const
    {
        // Searches from the newest, so of two notices shown under one key the later one's payload
        // is reported. An unknown key reports nothing. Since close() doesn't take anything out of
        // `shown`, a closed notice can still be tapped.
        for (auto it = shown.crbegin(); it != shown.crend(); ++it) {
            if (it->key == key) {
                reportTap(it->payload);
                return;
            }
        }
    }
    QList<DesktopNotice> shown;
    QStringList closed;
    int permissionRequests = 0;
};

// Each override turns its name and arguments into one text and passes it to step(), so a test can
// compare the whole sequence in `calls` as strings.
class FakeWindowStyling : public WindowStyling {
  public:
    QCoro::Task<void> initialize(bool d) override { return step(QStringLiteral("initialize(%1)").arg(d)); }
    QCoro::Task<void> setMaterial(int m) override { return step(QStringLiteral("setMaterial(%1)").arg(m)); }
    QCoro::Task<void> enableFullSizeContentView() override
    {
        return step(QStringLiteral("enableFullSizeContentView"));
    }
    QCoro::Task<void> makeTitlebarTransparent() override
    {
        return step(QStringLiteral("makeTitlebarTransparent"));
    }
    QCoro::Task<void> hideTitle() override { return step(QStringLiteral("hideTitle")); }
    QCoro::Task<void> addToolbar() override { return step(QStringLiteral("addToolbar")); }
    QCoro::Task<void> setToolbarStyle(const QString& s) override
    {
        return step(QStringLiteral("setToolbarStyle(%1)").arg(s));
    }
    QCoro::Task<void> overrideAppearance(bool dark) override
    {
        // The flag is recorded as a word: true gives overrideAppearance(dark).
        return step(QStringLiteral("overrideAppearance(%1)").arg(dark ? u"dark" : u"light"));
    }
    QStringList calls;
    // A prefix, so "setMaterial" fails that call whatever its argument. Calls that don't match
    // succeed, even after a failure.
    QString failOn;

  private:
    QCoro::Task<void> step(QString call);
};

// `available` only answers isAvailable(): a review requested while it is false is counted all the
// same, which lets a test catch a caller that didn't ask first.
class FakeReviewPrompt : public ReviewPrompt {
  public:
    QCoro::Task<bool> isAvailable() override { co_return available; }
    QCoro::Task<void> requestReview() override
    {
        ++requests;
        co_return;
    }
    QCoro::Task<void> openStoreListing() override
    {
        ++storeListingsOpened;
        co_return;
    }
    bool available = false;
    int requests = 0;
    int storeListingsOpened = 0;
};

// With `platformError` set, every call fails as the platform would.
class FakeBiometrics : public Biometrics {
  public:
    QCoro::Task<bool> isAvailable() override;
    QCoro::Task<QList<BiometricKind>> enrolledKinds() override;
    QCoro::Task<bool> authenticate(const QString& reason) override;
    // Independent of `recognised`: authenticate() doesn't look at it.
    bool available = false;
    QList<BiometricKind> kinds;
    bool recognised = false;
    bool platformError = false;
    // One entry per authenticate() call, including those that end in a platform error.
    QStringList reasons;
};

class FakeDeviceInfo : public DeviceInfo {
  public:
    QString modelName() const override { return model; }
    QString systemRelease() const override { return release; }
    QString model = QStringLiteral("MacBookPro18,3");
    QString release = QStringLiteral("14.2");
};

class RecordingUrlLauncher : public UrlLauncher {
  public:
    bool openUrl(const QUrl& url) override
    {
        // A refused address returns false and stays out of `opened`.
        if (!isAllowedScheme(url))
            return false;
        opened.append(url);
        return true;
    }
    bool openLocalPdf(const QString& path) override
    {
        if (!isPdfFile(path))
            return false;
        openedFiles.append(path);
        // With `opensFiles` false the path is still recorded, but the caller is told that opening
        // failed.
        return opensFiles;
    }
    QList<QUrl> opened;
    QStringList openedFiles;
    bool opensFiles = true;
};

// Records what each chooser was opened for.
class ScriptedFileDialogs : public FileDialogs {
  public:
    // The steps run in a fixed order: record, `whileOpen`, failure, result. The hook can therefore
    // still change `failWith` or `nextOpen` for the call in progress. Neither is used up, so later
    // calls give the same outcome until a test changes them. The title and the bool are ignored.
    QStringList openFiles(const QString&, const QStringList& nameFilters, bool, FileKind kind) override
    {
        openedFor.append({nameFilters, kind});
        if (whileOpen)
            whileOpen();
        if (failWith)
            throw FileDialogError(*failWith);
        return nextOpen;
    }
    // Only the suggested name is kept. Saving doesn't run `whileOpen`, throw `failWith` or add to
    // `openedFor`.
    QString saveFile(const QString&, const QString& suggested, const QStringList&) override
    {
        lastSuggestedName = suggested;
        return nextSave;
    }
    struct Opened {
        QStringList nameFilters;
        FileKind kind;
    };
    QList<Opened> openedFor;
    QStringList nextOpen;
    std::optional<QString> failWith; // the code of a platform failure instead of a pick
    std::function<void()> whileOpen; // what happens while the chooser is open
    QString nextSave;
    QString lastSuggestedName;
};

// Time stands still until a test calls advance() or assigns `current`, so results that depend on
// the time can be repeated.
class FakeClock : public Clock {
  public:
    QDateTime now() const override { return current; }
    QTimeZone timeZone() const override { return zone; }
    void advance(qint64 ms) { current = current.addMSecs(ms); }
    // 10:00 here is 07:00 UTC, half an hour after the time that HomeSamples::row() gives a row of
    // the same day.
    QDateTime current = QDateTime(QDate(2026, 3, 14), QTime(10, 0), QTimeZone("Indian/Antananarivo"));
    // Separate from the zone inside `current`; changing one leaves the other alone.
    QTimeZone zone = QTimeZone("Indian/Antananarivo");
};

class MemoryPreferencesStore : public PreferencesStore {
  public:
    // A missing key gives an invalid QVariant.
    QVariant value(const QString& key) const override { return values.value(key); }
    void setValue(const QString& key, const QVariant& v) override { values.insert(key, v); }
    void remove(const QString& key) override { values.remove(key); }
    // QHash has no fixed order, so sort the keys before comparing them with a list.
    QStringList keys() const override { return values.keys(); }
    bool sync() override { return true; }
    QHash<QString, QVariant> values;
};

// Keys in `failing` throw the given kind on every access. With `readDelayMs`
// or `writeDelayMs`, a read or a write ends that much later, as a keyring over
// D-Bus does; `reads` and `writes` count the calls.
class MemorySecureStorage : public SecureStorage {
  public:
    QCoro::Task<std::optional<QString>> read(const QString& key) override;
    QCoro::Task<void> write(const QString& key, const QString& value) override;
    QCoro::Task<void> remove(const QString& key) override;
    QHash<QString, QString> values;
    // Checked before `values`, so a key in both maps fails, and a failed write or remove leaves
    // the stored value unchanged.
    QHash<QString, SecureStorageError::Kind> failing;
    int readDelayMs = 0;
    int writeDelayMs = 0;
    int reads = 0;
    int writes = 0;
};

// A full set of doubles, installed as the current platform.
struct TestPlatform {
    std::shared_ptr<RecordingCrashReporter> crashReporter = std::make_shared<RecordingCrashReporter>();
    std::shared_ptr<FakeFirebaseCore> firebaseCore = std::make_shared<FakeFirebaseCore>();
    std::shared_ptr<FakePushMessaging> pushMessaging = std::make_shared<FakePushMessaging>();
    std::shared_ptr<RecordingNotifications> notifications = std::make_shared<RecordingNotifications>();
    std::shared_ptr<FakeWindowStyling> windowStyling = std::make_shared<FakeWindowStyling>();
    std::shared_ptr<FakeReviewPrompt> reviewPrompt = std::make_shared<FakeReviewPrompt>();
    std::shared_ptr<FakeBiometrics> biometrics = std::make_shared<FakeBiometrics>();
    std::shared_ptr<FakeDeviceInfo> deviceInfo = std::make_shared<FakeDeviceInfo>();
    std::shared_ptr<RecordingUrlLauncher> urlLauncher = std::make_shared<RecordingUrlLauncher>();
    std::shared_ptr<ScriptedFileDialogs> fileDialogs = std::make_shared<ScriptedFileDialogs>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<MemoryPreferencesStore> preferences = std::make_shared<MemoryPreferencesStore>();
    std::shared_ptr<MemorySecureStorage> secureStorage = std::make_shared<MemorySecureStorage>();

    // Built from the members as they are at the time of the call. A double swapped in after
    // install() is not seen by the application until the registry is installed again; changing the
    // fields of an installed double works at once.
    PlatformRegistry registry() const;
    // Installs this set as Platform::current() and returns it.
    static std::shared_ptr<TestPlatform> install();
};
