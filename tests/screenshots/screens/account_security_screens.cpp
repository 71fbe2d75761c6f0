// The account-security pages as the profile opens them, 680 wide over the
// desktop backdrop: the password change after a refused try, the connected
// devices of the demo user, and the second factor (settings, set-up and the
// backup codes).
#include "core/config/app_config.h"
#include "core/localization/text_tables.h"
#include "features/security/screens/change_password_screen.h"
#include "features/security/screens/connected_devices_screen.h"
#include "features/security/screens/two_factor_backup_codes_screen.h"
#include "features/security/screens/two_factor_settings_screen.h"
#include "features/security/screens/two_factor_setup_screen.h"
#include "screenshots/screenshot_registry.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "ui/kit/desktop_backdrop.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Centres the page between two equal stretches: a root 1280 wide leaves about 300 on each side.
// The layout makes the page a child of the returned root, so deleting the root deletes both.
QWidget* framed(QWidget* page)
{
    auto* root = new DesktopBackdrop;
    auto* row = new QHBoxLayout(root);
    row->setContentsMargins(0, 24, 0, 24);
    row->addStretch(1);
    page->setFixedWidth(680);
    row->addWidget(page);
    row->addStretch(1);
    return root;
}

// User 1 signed in to a fresh stand-in server; gives the token.
QString signInDemo()
{
    const QString token = signInToStandIn();
    // Changes a copy of the current settings and puts it back whole, so the other keys keep their
    // values. The change outlasts this call.
    AppConfig config = AppConfig::current();
    config.set(QStringLiteral("CODE_VERSION"), QStringLiteral("7"));
    AppConfig::setCurrent(config);
    return token;
}

// Looks up the expected text in the variant's language, so one check serves both French and the
// other language.
QString text(const ScreenshotVariant& v, const char* key)
{
    return zelkText(v.french, QString::fromLatin1(key));
}
} // namespace

// The first function builds the scene and returns its root. The second gets a root and finds the
// screen in it by type, since what was returned is the frame and not the screen.
ZELK_SCREENSHOT(
    QStringLiteral("account-change-password"),
    [](const ScreenshotVariant&) {
        signInDemo();
        auto* screen = new ChangePasswordScreen;
        screen->currentField()->setText(QStringLiteral("zelk-demo-2026"));
        // Two faults at once: 5 characters are too few, and the confirmation differs. Both
        // messages therefore show in one picture.
        screen->newField()->setText(QStringLiteral("short"));
        screen->confirmField()->setText(QStringLiteral("shorter"));
        screen->submit();
        return framed(screen);
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        auto* screen = root->findChild<ChangePasswordScreen*>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->newError(), text(v, "password_min_length"));
        EXPECT_EQ(screen->confirmError(), text(v, "passwords_do_not_match"));
        // No request may still be under way, or the picture would show the busy state instead of
        // the refusal.
        EXPECT_FALSE(screen->isBusy());
    });

ZELK_SCREENSHOT(
    QStringLiteral("account-connected-devices"),
    [](const ScreenshotVariant&) {
        signInDemo();
        const StandInServer& server = StandInServer::shared();
        // Two more logins on top of the one made by signInDemo give the three sessions that the
        // check counts.
        for (int i = 0; i < 2; ++i)
            server.call("POST", QStringLiteral("/auth/login"),
                        {{"mail", "demo@zelk.test"}, {"password", "zelk-demo-2026"}});
        // The wait lets the reply arrive for up to 10 seconds. Its result is dropped, as a timeout
        // leaves the sessions unset and the check then fails on them.
        auto* screen = new ConnectedDevicesScreen;
        (void)QTest::qWaitFor([screen] { return screen->sessions().has_value(); }, 10000);
        return framed(screen);
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* screen = root->findChild<ConnectedDevicesScreen*>();
        ASSERT_NE(screen, nullptr);
        // Has to stop the check here, as the next line dereferences the optional.
        ASSERT_TRUE(screen->sessions());
        EXPECT_EQ(screen->sessions()->size(), 3);
    });

ZELK_SCREENSHOT(
    QStringLiteral("account-two-factor-on"),
    [](const ScreenshotVariant&) {
        const QString token = signInDemo();
        const StandInServer& server = StandInServer::shared();
        // The order matters: set-up gives the secret, enabling sends it back with a code for user
        // 1, and only then is the screen created, so that it loads the enabled state.
        const QJsonObject setup =
            server.call("POST", QStringLiteral("/auth/2fa/setup"), {}, token).json().object();
        const QString code = server.call("GET", QStringLiteral("/__test/totp?userId=1"))
                                 .json()
                                 .object()
                                 .value(QStringLiteral("code"))
                                 .toString();
        server.call("POST", QStringLiteral("/auth/2fa/enable"),
                    {{"secret", setup.value("secret")}, {"code", code}}, token);
        auto* screen = new TwoFactorSettingsScreen;
        (void)QTest::qWaitFor([screen] { return !screen->isLoading(); }, 10000);
        return framed(screen);
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* screen = root->findChild<TwoFactorSettingsScreen*>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->status());
        EXPECT_TRUE(screen->status()->enabled());
        // None of the backup codes has been used yet.
        EXPECT_EQ(screen->status()->remainingBackupCodes(), 8);
    });

ZELK_SCREENSHOT(
    QStringLiteral("account-two-factor-setup"),
    [](const ScreenshotVariant&) {
        signInDemo();
        // Leaving the Requesting stage for any other ends the wait, a failure included; the check
        // therefore asks for Ready by name.
        auto* screen = new TwoFactorSetupScreen;
        (void)QTest::qWaitFor([screen] { return screen->stage() != TwoFactorSetupScreen::Stage::Requesting; },
                              10000);
        return framed(screen);
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* screen = root->findChild<TwoFactorSetupScreen*>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->stage(), TwoFactorSetupScreen::Stage::Ready);
        // Only its presence can be checked, as the value differs from run to run.
        EXPECT_FALSE(screen->secret().isEmpty());
    });
// The server makes a new key, and so a new QR code, at each set-up.
static const bool twoFactorKeyVaries = ScreenshotRegistry::varies(
    QStringLiteral("account-two-factor-setup"), {QStringLiteral("qrImage"), QStringLiteral("secretText")});

ZELK_SCREENSHOT(
    QStringLiteral("account-two-factor-backup-codes"),
    [](const ScreenshotVariant&) {
        // The codes are handed in as constants, so this screen needs no sign-in and shows the same
        // ones in every picture.
        return framed(new TwoFactorBackupCodesScreen({"4F2A-91C0", "7B3E-0D5A", "C81F-2E97", "05AA-6B14",
                                                      "E9D2-33F8", "1C7B-A460", "8E05-F2C9", "3A6D-7E21"}));
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        auto* screen = root->findChild<TwoFactorBackupCodesScreen*>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->codes().size(), 8);
        EXPECT_EQ(screen->savedBox()->text(), text(v, "i_ve_saved_these_codes_somewhere_safe"));
    });
