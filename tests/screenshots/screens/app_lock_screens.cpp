// The code set-up sheet (the choice of method, a PIN confirmation that did
// not match, a password whose storing failed) and the app-lock settings, off
// and on, with the grace choice and the confirmation of the current code.
#include "core/services/app_lock_service.h"
#include "features/security/screens/app_lock_settings_screen.h"
#include "features/security/screens/passcode_entry_screen.h"
#include "features/security/screens/passcode_setup_screen.h"
#include "features/security/widgets/app_lock_promo_banner.h"
#include "features/security/widgets/grace_picker_dialog.h"
#include "features/security/widgets/pin_dots.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/kit/desk_status_pill.h"
#include "ui/kit/desk_switch.h"
#include "ui/widgets/zelk_sheet.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
QWidget* withSetup(std::function<void(PasscodeSetupScreen*)> drive)
{
    // The application is built first because the sheet needs it as its host, and it is also what
    // the registry receives as the widget to capture.
    QWidget* app = ScreenshotApp::at(QStringLiteral("/auth"));
    // A zero timer puts the opening off until the event loop runs, after this function has
    // returned the application. With app as the context object, the call is dropped if app is
    // destroyed first.
    QTimer::singleShot(0, app, [app, drive = std::move(drive)] {
        auto* screen = new PasscodeSetupScreen;
        // The sheet is opened before drive runs, so the scripted steps act on a screen that
        // already has its place in the application.
        ZelkSheet::open(screen, app, {.maxWidth = 420});
        drive(screen);
    });
    return app;
}

PasscodeSetupScreen* setupOn(QWidget* app)
{
    PasscodeSetupScreen* screen = nullptr;
    // The sheet opens from a timer, so the screen may not exist yet. The lambda stores what
    // findChild returns and tests it in one expression. After five seconds without a match the
    // result stays null, which is why each caller asserts it again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return (screen = app->findChild<PasscodeSetupScreen*>()); }, 5000));
    return screen;
}
} // namespace

// The empty drive leaves the sheet on its first step, the choice of method.
ZELK_SCREENSHOT(
    QStringLiteral("passcode-setup-method"), [](const ScreenshotVariant&) { return withSetup([](auto*) {}); },
    [](QWidget* app, const ScreenshotVariant& v) {
        PasscodeSetupScreen* screen = setupOn(app);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->stepTitle()->text(),
                  v.french ? QStringLiteral("Choisissez une méthode") : QStringLiteral("Choose a method"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("passcode-setup-pin-mismatch"),
    [](const ScreenshotVariant&) {
        return withSetup([](PasscodeSetupScreen* screen) {
            screen->chooseMethod(AppLockMethod::Pin);
            // The twelve digits are two entries of six typed in a row, 135790 and then 135791.
            // Only the last digit differs, so the mismatch can appear no earlier than the twelfth
            // key.
            for (const QChar digit : QStringLiteral("135790135791"))
                screen->typeDigit(digit);
        });
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        PasscodeSetupScreen* screen = setupOn(app);
        ASSERT_TRUE(screen);
        // After a mismatch the screen is back at the first entry, not at the confirmation, and
        // still shows the error on the dots and in the label.
        EXPECT_EQ(screen->stage(), PasscodeSetupScreen::Stage::EnterPin);
        EXPECT_TRUE(screen->dots()->error());
        EXPECT_TRUE(screen->pinMismatchLabel()->isVisible());
        EXPECT_EQ(screen->pinMismatchLabel()->text(), v.french
                                                          ? QStringLiteral("Les codes ne correspondent pas")
                                                          : QStringLiteral("Codes don't match"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("passcode-setup-save-failed"),
    [](const ScreenshotVariant&) {
        // The failure is planted under the key of the stored hash before the sheet exists, so it
        // is in place when the second submit tries to save. It needs the in-memory storage double;
        // with another storage the cast gives null and nothing would fail.
        if (auto* storage = dynamic_cast<MemorySecureStorage*>(Platform::current().secureStorage.get()))
            storage->failing.insert(QStringLiteral("applock_hash"), SecureStorageError::Kind::Unavailable);
        return withSetup([](PasscodeSetupScreen* screen) {
            screen->chooseMethod(AppLockMethod::Password);
            // The same password is submitted twice, as entry and as confirmation. They must match,
            // or the flow would stop at a mismatch and never reach the storing that is meant to
            // fail.
            screen->passwordField()->setText(QStringLiteral("correct horse"));
            screen->submitPassword();
            screen->passwordField()->setText(QStringLiteral("correct horse"));
            screen->submitPassword();
        });
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        PasscodeSetupScreen* screen = setupOn(app);
        ASSERT_TRUE(screen);
        // Storing is asynchronous, so the error is awaited before its text and the saving flag are
        // read.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->saveError().isEmpty(); }, 5000));
        EXPECT_EQ(screen->saveError(), v.french
                                           ? QStringLiteral("Le code n'a pas pu être enregistré. Réessayez.")
                                           : QStringLiteral("The code could not be saved. Try again."));
        EXPECT_FALSE(screen->isSaving());
    });

namespace {
QWidget* withSettings(std::function<void(AppLockSettingsScreen*)> drive = {})
{
    // Same deferred opening as withSetup, for the settings screen. The seeding of a lock has to
    // happen before this call, so that the screen finds it when it loads.
    QWidget* app = ScreenshotApp::at(QStringLiteral("/auth"));
    QTimer::singleShot(0, app, [app, drive = std::move(drive)] {
        auto* screen = new AppLockSettingsScreen;
        // The very large maximum height in practice lifts the limit, so the sheet can take the
        // full height of the settings.
        ZelkSheet::open(screen, app, {.maxWidth = 680, .maxHeight = 9999});
        // drive is empty by default, and calling an empty std::function throws, hence the test.
        if (drive)
            drive(screen);
    });
    return app;
}

AppLockSettingsScreen* settingsOn(QWidget* app)
{
    AppLockSettingsScreen* screen = nullptr;
    // Finding the screen is not enough, since it loads its state after being created. The && keeps
    // isLoading from being called on a null pointer. If loading never ends, the wait fails but the
    // pointer returned is not null.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (screen = app->findChild<AppLockSettingsScreen*>()) && !screen->isLoading(); }, 5000));
    return screen;
}

// An older 4-digit PIN, Touch ID enrolled and switched on, locking after a minute.
void seedLock()
{
    // The fake sensor is made available, with a fingerprint enrolled, before biometrics are
    // switched on below.
    if (auto* biometrics = dynamic_cast<FakeBiometrics*>(Platform::current().biometrics.get())) {
        biometrics->available = true;
        biometrics->kinds = {BiometricKind::Fingerprint};
    }
    AppLockService& lock = AppLockService::instance();
    runTask(lock.setPasscode(QStringLiteral("1234"), AppLockMethod::Pin));
    // The stored length is removed after setPasscode, so that nothing written by that call brings
    // it back. A PIN without a recorded length is what makes the settings offer the upgrade row.
    if (auto* storage = dynamic_cast<MemorySecureStorage*>(Platform::current().secureStorage.get()))
        storage->values.remove(QStringLiteral("applock_pin_length"));
    runTask(lock.setBiometricEnabled(true));
    runTask(lock.setGraceSeconds(60));
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("app-lock-settings-off"), [](const ScreenshotVariant&) { return withSettings(); },
    [](QWidget* app, const ScreenshotVariant& v) {
        AppLockSettingsScreen* screen = settingsOn(app);
        ASSERT_TRUE(screen);
        // No lock was seeded for this case, so the row that turns it on must be present.
        ASSERT_TRUE(screen->enableRow());
        EXPECT_EQ(screen->statusPill()->label(),
                  v.french ? QStringLiteral("Désactivé") : QStringLiteral("Off"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("app-lock-settings-on"),
    [](const ScreenshotVariant&) {
        seedLock();
        return withSettings();
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        AppLockSettingsScreen* screen = settingsOn(app);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->upgradeRow());
        ASSERT_TRUE(screen->biometricSwitch());
        EXPECT_TRUE(screen->biometricSwitch()->isOn());
        // The label is the seeded grace of 60 seconds put into words.
        EXPECT_EQ(screen->graceRow()->valueLabel()->text(),
                  v.french ? QStringLiteral("Après 1 minute") : QStringLiteral("After 1 minute"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("app-lock-grace-picker"),
    [](const ScreenshotVariant&) {
        seedLock();
        // pickGrace runs once the settings are open, and the dialog is then looked up from the
        // application, wherever in its tree it was placed.
        return withSettings([](AppLockSettingsScreen* screen) { screen->pickGrace(); });
    },
    [](QWidget* app, const ScreenshotVariant&) {
        GracePickerDialog* picker = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (picker = app->findChild<GracePickerDialog*>()); }, 5000));
        ASSERT_TRUE(picker);
        // The ticked choice must be the seeded 60 seconds, which shows that the picker starts from
        // the stored value.
        EXPECT_TRUE(picker->isTicked(60));
    });

ZELK_SCREENSHOT(
    QStringLiteral("app-lock-confirm-current-code"),
    [](const ScreenshotVariant&) {
        seedLock();
        // With a code already set, changing it first asks for the current one, and that entry
        // screen is what gets captured.
        return withSettings([](AppLockSettingsScreen* screen) { screen->changeCode(); });
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        PasscodeEntryScreen* entry = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (entry = app->findChild<PasscodeEntryScreen*>()); }, 5000));
        ASSERT_TRUE(entry);
        // The entry screen also loads asynchronously, so its prompt is read only once it reports
        // being loaded.
        EXPECT_TRUE(QTest::qWaitFor([&] { return entry->isLoaded(); }, 5000));
        EXPECT_EQ(entry->promptText(), v.french ? QStringLiteral("Entrez le code actuel pour continuer")
                                                : QStringLiteral("Enter the current code to continue"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("app-lock-promo-banner"),
    [](const ScreenshotVariant&) {
        // The top of the home overview.
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("homeDashboard"));
        page->setAutoFillBackground(true);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(32, 32, 32, 32);
        column->setSpacing(0);
        column->addWidget(new AppLockPromoBanner);
        // The stretch takes the spare height and keeps the banner at the top of the page.
        column->addStretch(1);
        return page;
    },
    [](QWidget* page, const ScreenshotVariant& v) {
        auto* banner = page->findChild<AppLockPromoBanner*>();
        ASSERT_TRUE(banner);
        EXPECT_TRUE(banner->isCardShown());
        EXPECT_EQ(banner->titleLabel()->text(), v.french ? QStringLiteral("Protégez Zelk avec un code")
                                                         : QStringLiteral("Protect Zelk with a code"));
    });
