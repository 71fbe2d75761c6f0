// The second-factor pages against the stand-in server: a status that cannot
// be read, the set-up with the authenticator's code and the backup codes that
// follow, and the changes that ask for a current code first.
#include "core/localization/text_tables.h"
#include "core/services/app_lock_service.h"
#include "features/security/screens/two_factor_backup_codes_screen.h"
#include "features/security/screens/two_factor_settings_screen.h"
#include "features/security/screens/two_factor_setup_screen.h"
#include "features/security/support/account_security_host.h"
#include "features/security/widgets/two_factor_code_dialog.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_settings_row.h"
#include "ui/kit/desk_status_pill.h"
#include "ui/widgets/dialog_button.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {
// Expected texts are looked up by key in the app's own table, so rewording an entry does not break
// a test.
QString fr(const char* key)
{
    return zelkText(true, QString::fromLatin1(key));
}

// Runs the second-factor pages against a server that answers real requests, so a test can compare
// what a page shows with what the server accepted. open brings up the settings page and waits
// until it is idle; the other helpers fetch a current code, answer the code dialog, pass the
// backup-codes page or prepare the account directly. They do not wait for the page to settle
// afterwards, so the tests do that before they go on.
class TwoFactor : public testing::Test {
  protected:
    TwoFactorSettingsScreen* open()
    {
        openTwoFactorSettingsScreen();
        TwoFactorSettingsScreen* screen = app.top<TwoFactorSettingsScreen>();
        EXPECT_NE(screen, nullptr);
        EXPECT_TRUE(AccountSecurityHost::waitFor([&] { return !screen->isLoading() && !screen->isBusy(); }));
        return screen;
    }
    // Rows appear only when the page has its status, so the search is repeated until the named
    // child exists. The result is null if it never does, and the wait's own result can be ignored.
    template <typename Row = DeskSettingsRow> Row* row(QWidget* screen, const char* name) const
    {
        Row* found = nullptr;
        (void)AccountSecurityHost::waitFor(
            [&] { return (found = screen->findChild<Row*>(QString::fromLatin1(name))) != nullptr; });
        return found;
    }
    // The code changes with time and depends on the account's secret, so it is fetched right
    // before each use and not kept.
    QString authenticatorCode() const
    {
        return app.server.call("GET", QStringLiteral("/__test/totp?userId=1"))
            .json()
            .object()
            .value(QStringLiteral("code"))
            .toString();
    }
    // Answers the code dialog that `row` opens.
    void answerCode(QWidget* tapped, const QString& code)
    {
        QTest::mouseClick(tapped, Qt::LeftButton);
        TwoFactorCodeDialog* dialog = nullptr;
        ASSERT_TRUE(AccountSecurityHost::waitFor(
            [&] { return (dialog = app.host.top<TwoFactorCodeDialog>()) != nullptr; }));
        // The dialog takes more than six digits, since a backup code may be given too. Confirming
        // only sends the answer; the caller waits for the outcome.
        AccountSecurityHost::type(dialog->field(), code);
        dialog->confirmButton()->click();
    }
    // Ticks the box and continues on the backup-codes page; gives the codes shown.
    QStringList acceptBackupCodes()
    {
        TwoFactorBackupCodesScreen* codes = app.top<TwoFactorBackupCodesScreen>();
        if (!codes)
            return {};
        // Copied before Continue is clicked, because the page is left after that.
        const QStringList shown = codes->codes();
        codes->savedBox()->setChecked(true);
        codes->continueButton()->click();
        return shown;
    }
    // Turns the second factor on through the server directly.
    void enableOnServer()
    {
        // The setup request returns a secret that the enable request must send back with a
        // matching code, so the code is fetched only after the first reply. Call this before open,
        // so that the page loads with the factor already on.
        const QJsonObject setup =
            app.server.call("POST", QStringLiteral("/auth/2fa/setup"), {}, app.token).json().object();
        const ServerReply reply =
            app.server.call("POST", QStringLiteral("/auth/2fa/enable"),
                            {{"secret", setup.value("secret")}, {"code", authenticatorCode()}}, app.token);
        ASSERT_EQ(reply.status, 200);
    }

    AccountSecurityHost app;
};
} // namespace

TEST_F(TwoFactor, AStatusThatCannotBeReadShowsAnErrorWithRetry)
{
    // The scripted failure answers one request. The retry below reaches the normal reply, which
    // says that the factor is off.
    app.server.script({{"method", "GET"}, {"path", "/auth/2fa/status"}, {"status", 500}, {"body", "{}"}});
    TwoFactorSettingsScreen* screen = open();
    ASSERT_NE(row(screen, "twoFactorStatusError"), nullptr);
    // An unknown status must not look like "off", so neither the enable row nor the pill may
    // exist. findChild is used directly, since there is nothing to wait for.
    EXPECT_EQ(screen->findChild<DeskSettingsRow*>(QStringLiteral("enableTwoFactorRow")), nullptr);
    EXPECT_EQ(screen->findChild<DeskStatusPill*>(), nullptr);

    screen->findChild<DeskButton*>(QStringLiteral("twoFactorRetry"))->click();
    ASSERT_NE(row(screen, "enableTwoFactorRow"), nullptr);
    auto* pill = screen->findChild<DeskStatusPill*>();
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->label(), fr("off"));
    EXPECT_FALSE(pill->isOn());
}

TEST_F(TwoFactor, SetUpWithTheAuthenticatorCodeThenKeepTheBackupCodes)
{
    TwoFactorSettingsScreen* screen = open();
    // Kept as a baseline: the set-up page raises the count by one while it is open, and leaving
    // the flow must bring it back to this value.
    const int suppressed = AppLockService::instance().suppressionCount();
    QTest::mouseClick(row(screen, "enableTwoFactorRow"), Qt::LeftButton);
    TwoFactorSetupScreen* setup = app.top<TwoFactorSetupScreen>();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(AppLockService::instance().suppressionCount(), suppressed + 1);
    ASSERT_TRUE(
        AccountSecurityHost::waitFor([&] { return setup->stage() == TwoFactorSetupScreen::Stage::Ready; }));
    EXPECT_FALSE(setup->secret().isEmpty());
    EXPECT_TRUE(setup->showsQrImage());

    // The key is copied only when the user asks.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(setup->secretTile(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), setup->secret());
    EXPECT_EQ(app.snackText(), fr("key_copied"));

    // Digits only, and nothing happens below six.
    QTest::keyClicks(setup->codeField(), QStringLiteral("12 3-45"));
    // The space and the hyphen are dropped, which leaves five digits, so Return does nothing.
    EXPECT_EQ(setup->codeField()->text(), QStringLiteral("12345"));
    QTest::keyClick(setup->codeField(), Qt::Key_Return);
    EXPECT_FALSE(setup->isBusy());
    EXPECT_TRUE(setup->errorText().isEmpty());

    // A wrong code empties the field and keeps the secret.
    const QString secret = setup->secret();
    const QString right = authenticatorCode();
    // The wrong code must not be right by chance: "000000" is used unless it is the current code,
    // and "111111" in that case.
    AccountSecurityHost::type(setup->codeField(), right == QStringLiteral("000000") ? "111111" : "000000");
    setup->enableButton()->click();
    ASSERT_TRUE(AccountSecurityHost::waitFor([&] { return !setup->errorText().isEmpty(); }));
    EXPECT_TRUE(setup->codeField()->text().isEmpty());
    EXPECT_EQ(setup->secret(), secret);

    AccountSecurityHost::type(setup->codeField(), authenticatorCode());
    setup->enableButton()->click();
    TwoFactorBackupCodesScreen* codes = app.top<TwoFactorBackupCodesScreen>();
    ASSERT_NE(codes, nullptr);
    ASSERT_EQ(codes->codes().size(), 8);
    // The page stays until the box is ticked; unticking disables Continue again.
    codes->continueButton()->click();
    // Going back is refused as well as continuing, so the codes cannot be skipped by either way.
    EXPECT_FALSE(app.router->maybePop());
    EXPECT_EQ(app.top<TwoFactorBackupCodesScreen>(), codes);
    codes->copyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), codes->codes().join(QLatin1Char('\n')));
    // Eight codes on separate lines have seven breaks, with none at the end.
    EXPECT_EQ(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), 7);
    EXPECT_EQ(app.snackText(), fr("codes_copied"));
    codes->savedBox()->setChecked(true);
    codes->savedBox()->setChecked(false);
    codes->continueButton()->click();
    EXPECT_EQ(app.top<TwoFactorBackupCodesScreen>(), codes);
    acceptBackupCodes();

    // Two pages remain, the settings page and the one below it, so the set-up and backup-codes
    // pages are both gone.
    ASSERT_TRUE(AccountSecurityHost::waitFor([&] { return app.router->pages().size() == 2; }));
    EXPECT_EQ(AppLockService::instance().suppressionCount(), suppressed);
    // The settings page loads the status again after the flow. The status is tested for null
    // before it is read.
    ASSERT_TRUE(AccountSecurityHost::waitFor(
        [&] { return screen->status() && screen->status()->enabled() && !screen->isBusy(); }));
    DeskSettingsRow* backup = row(screen, "backupCodesRow");
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(backup->valueLabel()->text(), QStringLiteral("8 restants"));
    EXPECT_EQ(screen->findChild<DeskStatusPill*>()->label(), fr("on"));
}

TEST_F(TwoFactor, ChangesAskForACurrentCodeAndAWrongOneKeepsTheStatus)
{
    enableOnServer();
    TwoFactorSettingsScreen* screen = open();
    ASSERT_TRUE(screen->status() && screen->status()->enabled());

    // Can never match a current code. The server refuses it, and the count of 8 shows that nothing
    // was replaced.
    answerCode(row(screen, "backupCodesRow"), QStringLiteral("000000-wrong"));
    ASSERT_TRUE(AccountSecurityHost::waitFor([&] { return app.snackIsError() && !screen->isBusy(); }));
    EXPECT_EQ(app.snackText(), QStringLiteral("Code invalide."));
    EXPECT_EQ(row(screen, "backupCodesRow")->valueLabel()->text(), QStringLiteral("8 restants"));

    // New codes replace the old ones; one of them then stands in for the authenticator.
    answerCode(row(screen, "backupCodesRow"), authenticatorCode());
    const QStringList fresh = acceptBackupCodes();
    ASSERT_EQ(fresh.size(), 8);
    // The next row can be clicked only when the backup-codes page has gone and the settings page
    // is idle again.
    ASSERT_TRUE(
        AccountSecurityHost::waitFor([&] { return app.router->pages().size() == 2 && !screen->isBusy(); }));

    // Sent in lower case, so a backup code is accepted without keeping the letter case it was
    // shown in.
    answerCode(row(screen, "disableTwoFactorRow"), fresh[0].toLower());
    // The enable row returns only when the factor is off, so finding it also serves as the wait
    // for the change.
    ASSERT_NE(row(screen, "enableTwoFactorRow"), nullptr);
    EXPECT_FALSE(screen->status()->enabled());
    EXPECT_EQ(screen->findChild<DeskStatusPill*>()->label(), fr("off"));
}
