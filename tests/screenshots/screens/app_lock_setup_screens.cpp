// The code set-up sheet: the choice of method, a PIN confirmation that did
// not match, and a password whose storing failed.
#include "app/desktop/desk_label.h"
#include "core/services/app_lock_service.h"
#include "core/widgets/zelk_sheet.h"
#include "features/security/screens/passcode_setup_screen.h"
#include "features/security/widgets/pin_dots.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/platform_doubles.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
QWidget* withSetup(std::function<void(PasscodeSetupScreen*)> drive)
{
    // The sheet is laid over the sign-in route, so no signed-in user is needed for these cases.
    QWidget* app = ScreenshotApp::at(QStringLiteral("/auth"));
    // The opening waits for the next turn of the event loop, when the caller already holds the
    // application. Since app is the timer's context, nothing runs once app is gone. drive is moved
    // into the lambda because this function will have returned by then.
    QTimer::singleShot(0, app, [app, drive = std::move(drive)] {
        auto* screen = new PasscodeSetupScreen;
        ZelkSheet::open(screen, app, {.maxWidth = 420});
        drive(screen);
    });
    return app;
}

PasscodeSetupScreen* setupOn(QWidget* app)
{
    PasscodeSetupScreen* screen = nullptr;
    // Polls until the timer has opened the sheet, for at most five seconds. A timeout is recorded
    // as a failure and null is returned, so callers must check the pointer before using it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return (screen = app->findChild<PasscodeSetupScreen*>()); }, 5000));
    return screen;
}
} // namespace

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
            // Six digits for the entry, 135790, then six for the confirmation, 135791, which
            // differs in its last digit.
            for (const QChar digit : QStringLiteral("135790135791"))
                screen->typeDigit(digit);
        });
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        PasscodeSetupScreen* screen = setupOn(app);
        ASSERT_TRUE(screen);
        // The screen must have returned to the first entry while keeping the error visible.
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
        // Must come before the sheet is driven: the write of the hash is the step that has to
        // fail.
        if (auto* storage = dynamic_cast<MemorySecureStorage*>(Platform::current().secureStorage.get()))
            storage->failing.insert(QStringLiteral("applock_hash"), SecureStorageError::Kind::Unavailable);
        return withSetup([](PasscodeSetupScreen* screen) {
            screen->chooseMethod(AppLockMethod::Password);
            screen->passwordField()->setText(QStringLiteral("correct horse"));
            screen->submitPassword();
            // The confirmation repeats the first password exactly, so the flow goes past the
            // comparison and on to storing.
            screen->passwordField()->setText(QStringLiteral("correct horse"));
            screen->submitPassword();
        });
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        PasscodeSetupScreen* screen = setupOn(app);
        ASSERT_TRUE(screen);
        // The result of storing comes later, so the checks on the message and on the saving flag
        // wait for it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->saveError().isEmpty(); }, 5000));
        EXPECT_EQ(screen->saveError(), v.french
                                           ? QStringLiteral("Le code n'a pas pu être enregistré. Réessayez.")
                                           : QStringLiteral("The code could not be saved. Try again."));
        EXPECT_FALSE(screen->isSaving());
    });
