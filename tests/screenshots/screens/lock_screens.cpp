// The lock screen over a signed-in application: the PIN keypad with two digits
// typed, the sign-out confirmation of a forgotten code, and a password after
// a wrong one, waiting and warning of the attempts left.
#include "app/main_app.h"
#include "core/services/app_lock_service.h"
#include "core/services/auth_storage_service.h"
#include "features/security/screens/passcode_entry_screen.h"
#include "features/security/widgets/app_lock_gate.h"
#include "features/security/widgets/pin_dots.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Stores a session token and a passcode before the application opens, so that it comes up locked,
// then works the entry screen as a user would. The order matters: the lock gate has to find the
// passcode when it starts. The entry screen is reached through the gate, and both the builders and
// the checks use it. The failed-attempt count, the lock storage and the clock are shared with the
// running application, and the password screenshot adjusts them to reach a state that would
// otherwise take real waiting.
QWidget* lockedApp(const QString& code, AppLockMethod method)
{
    runTask(AuthStorageService().saveAccessToken(QStringLiteral("screenshot-token")));
    runTask(AppLockService::instance().setPasscode(code, method));
    return ScreenshotApp::at(QStringLiteral("/auth"));
}

// Null when there is no gate, or when the gate has no entry screen; the builders test for it
// before typing.
PasscodeEntryScreen* entryOf(QWidget* app)
{
    auto* gate = app->findChild<AppLockGate*>();
    return gate ? gate->entryScreen() : nullptr;
}

// The checks common to the three screenshots. A failed assertion leaves only this helper; the
// calling check goes on.
void expectLocked(QWidget* app, const ScreenshotVariant& v)
{
    PasscodeEntryScreen* entry = entryOf(app);
    ASSERT_TRUE(entry);
    EXPECT_EQ(app->findChild<AppLockGate*>()->lockState(), AppLockGate::LockState::Locked);
    const auto* title = entry->findChild<QLabel*>(QStringLiteral("passcodeTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), v.french ? QStringLiteral("Zelk verrouillé") : QStringLiteral("Zelk is locked"));
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("lock-screen-pin"),
    [](const ScreenshotVariant&) {
        QWidget* app = lockedApp(QStringLiteral("2580"), AppLockMethod::Pin);
        // Two of the four digits of 2580: the code stays incomplete, so the screen remains locked
        // with two dots filled.
        if (PasscodeEntryScreen* entry = entryOf(app)) {
            entry->typeDigit(QStringLiteral("2"));
            entry->typeDigit(QStringLiteral("5"));
        }
        return app;
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        expectLocked(app, v);
        PasscodeEntryScreen* entry = entryOf(app);
        EXPECT_EQ(entry->promptText(), v.french ? QStringLiteral("Entrez votre code à 4 chiffres")
                                                : QStringLiteral("Enter your 4-digit code"));
        EXPECT_EQ(entry->dots()->filled(), 2);
        EXPECT_TRUE(entry->forgotButton()->isVisible());
    });

ZELK_SCREENSHOT(
    QStringLiteral("lock-screen-forgot-code"),
    [](const ScreenshotVariant&) {
        QWidget* app = lockedApp(QStringLiteral("2580"), AppLockMethod::Pin);
        // This only brings up the confirmation. Its log-out button is not pressed, so the
        // application is still locked when checked.
        if (PasscodeEntryScreen* entry = entryOf(app))
            entry->forgotButton()->click();
        return app;
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        expectLocked(app, v);
        PasscodeEntryScreen* entry = entryOf(app);
        EXPECT_TRUE(entry->logOutButton()->isVisible());
        EXPECT_EQ(entry->logOutButton()->text(),
                  v.french ? QStringLiteral("Se déconnecter") : QStringLiteral("Log out"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("lock-screen-password-waiting"),
    [](const ScreenshotVariant&) {
        QWidget* app = lockedApp(QStringLiteral("correct horse"), AppLockMethod::Password);
        // Six failures recorded directly, plus the wrong password submitted below, make seven. The
        // check expects 3 attempts left, which puts the sign-out at the tenth.
        for (int i = 0; i < 6; ++i)
            runTask(AppLockService::instance().registerFailedAttempt());
        // The waits of the earlier failures are over; the next wrong one starts its own.
        if (auto* storage = dynamic_cast<MemorySecureStorage*>(Platform::current().secureStorage.get()))
            storage->values.remove(QStringLiteral("applock_locked_until"));
        if (PasscodeEntryScreen* entry = entryOf(app)) {
            entry->passwordField()->setText(QStringLiteral("wrong horse"));
            entry->submitPassword();
            // A moment after the wait started.
            if (auto* clock = dynamic_cast<FakeClock*>(Platform::current().clock.get()))
                clock->advance(1);
            // The fake clock was moved by hand, so the countdown is refreshed by hand too.
            entry->tickCooldown();
        }
        return app;
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        expectLocked(app, v);
        PasscodeEntryScreen* entry = entryOf(app);
        EXPECT_TRUE(entry->isInCooldown());
        // Only the start is compared, because the remaining time follows it.
        EXPECT_TRUE(entry->promptText().startsWith(v.french
                                                       ? QStringLiteral("Trop de tentatives. Réessayez dans")
                                                       : QStringLiteral("Too many attempts. Try again in")));
        EXPECT_EQ(entry->warningText(), v.french
                                            ? QStringLiteral("Encore 3 essais avant la déconnexion.")
                                            : QStringLiteral("3 attempts left before you are logged out."));
        EXPECT_TRUE(entry->passwordError()->isVisible());
    });
