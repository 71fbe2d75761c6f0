// The change-password page against the stand-in server: local checks that
// send nothing, the server's refusals shown under their fields or in red, and
// a change that closes the page, confirms, and keeps this device signed in.
#include "core/localization/text_tables.h"
#include "features/security/screens/change_password_screen.h"
#include "features/security/support/account_security_host.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_link_button.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Expected texts come from the app's own table, so the tests fix which message is shown and not
// how it is worded.
QString fr(const char* key)
{
    return zelkText(true, QString::fromLatin1(key));
}

// The page is opened through the app's router and talks to the server held by the host. Tests fill
// the three fields, submit by button or Enter, then compare the page's errors with what the server
// would now accept.
class ChangePassword : public testing::Test {
  protected:
    // A failed ASSERT here makes the test body be skipped, so the tests can use screen without
    // checking it.
    void SetUp() override
    {
        openChangePasswordScreen();
        screen = app.top<ChangePasswordScreen>();
        ASSERT_NE(screen, nullptr);
    }
    // Called again and again on the same page, so it must leave just the given text in each field;
    // an empty string leaves the field empty.
    void fill(const QString& current, const QString& next, const QString& confirmation)
    {
        AccountSecurityHost::type(screen->currentField(), current);
        AccountSecurityHost::type(screen->newField(), next);
        AccountSecurityHost::type(screen->confirmField(), confirmation);
    }
    // Submits and waits until the request, if any, has ended.
    void submit()
    {
        // A request makes the page busy within the click itself. After a local refusal the page is
        // not busy, and the wait ends at once.
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        ASSERT_TRUE(AccountSecurityHost::waitFor([&] { return !screen->isBusy(); }));
    }
    // Logs in directly, past the page, and returns the HTTP status: 200 when the server takes the
    // password and 401 when it does not.
    int serverAccepts(const QString& password) const
    {
        return app.server
            .call("POST", QStringLiteral("/auth/login"),
                  {{"mail", AccountSecurityHost::kMail}, {"password", password}})
            .status;
    }

    AccountSecurityHost app;
    // Not owned by the fixture: the page belongs to the router, so this is not to be used once the
    // page has closed.
    ChangePasswordScreen* screen = nullptr;
};
} // namespace

TEST_F(ChangePassword, LocalChecksShowUnderTheFieldsAndSendNothing)
{
    const QString current = AccountSecurityHost::kPassword;
    // The order of the checks shows in the second case: "zelk" is both too short and equal to the
    // current one, and the length message wins. The fourth shows that the confirmation is compared
    // without trimming, and the last that both fields can show an error at once.
    const struct {
        const char* name;
        QString current;
        QString next;
        QString confirmation;
        QString newError;
        QString confirmError;
    } cases[] = {
        {"seven characters", current, "abcdefg", "abcdefg", fr("password_min_length"), ""},
        {"short and equal to the current one", "zelk", "zelk", "zelk", fr("password_min_length"), ""},
        {"equal to the current one", current, current, current, fr("password_must_differ"), ""},
        {"confirmation with a trailing space", current, "new-pass-1", "new-pass-1 ", "",
         fr("passwords_do_not_match")},
        {"both wrong", current, "short", "other", fr("password_min_length"), fr("passwords_do_not_match")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.current, c.next, c.confirmation);
        // Clicks directly instead of calling submit(), which would wait until the page is idle and
        // so hide a request that should not have been sent.
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        EXPECT_FALSE(screen->isBusy());
        EXPECT_EQ(screen->newError(), c.newError);
        EXPECT_EQ(screen->confirmError(), c.confirmError);
        // The line under the new password doubles as a hint: it states the minimum length until an
        // error takes its place.
        EXPECT_EQ(screen->newFieldNote(), c.newError.isEmpty() ? fr("password_min_length") : c.newError);
    }
    // Nothing reached the server: the password is unchanged.
    EXPECT_EQ(serverAccepts(current), 200);
    // Two pages means that the change page is still open above the one it was opened from.
    EXPECT_EQ(app.router->pages().size(), 2);
}

TEST_F(ChangePassword, TheButtonWaitsForEveryFieldAndEnterSubmitsOnlyThen)
{
    // "short" would be refused by the length check, so an empty error afterwards shows that no
    // check ran while the confirmation was empty.
    fill(AccountSecurityHost::kPassword, QStringLiteral("short"), QString());
    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    EXPECT_TRUE(screen->newError().isEmpty()) << "the button validated with an empty field";
    QTest::keyClick(screen->confirmField(), Qt::Key_Return);
    EXPECT_TRUE(screen->newError().isEmpty()) << "Enter with an empty field validated";
    // Filling the last empty field is the one difference from the Enter above, and now the length
    // error appears.
    AccountSecurityHost::type(screen->confirmField(), QStringLiteral("short"));
    QTest::keyClick(screen->confirmField(), Qt::Key_Return);
    EXPECT_EQ(screen->newError(), fr("password_min_length"));

    // The toggle shows and hides all three fields.
    EXPECT_EQ(screen->currentField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(screen->showToggle()->text(), fr("show_passwords"));
    screen->showToggle()->click();
    for (QLineEdit* field : {screen->currentField(), screen->newField(), screen->confirmField()})
        EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(screen->showToggle()->text(), fr("hide_passwords"));
}

// The first try is refused by the server, the second by a local check; the second must still
// remove the error left by the first.
TEST_F(ChangePassword, AWrongCurrentPasswordShowsUnderItsFieldAndTheNextTryClearsIt)
{
    fill(QStringLiteral("not-my-password"), QStringLiteral("brand-new-pass"),
         QStringLiteral("brand-new-pass"));
    submit();
    EXPECT_EQ(screen->currentError(), fr("current_password_incorrect"));
    // A refusal that belongs to a field is shown there and not repeated in the snack bar.
    EXPECT_TRUE(app.snackText().isEmpty());
    EXPECT_EQ(screen->newField()->text(), QStringLiteral("brand-new-pass"));

    // The mismatch stops this try before it is sent, so the old error is cleared by the submit and
    // not by a new answer.
    AccountSecurityHost::type(screen->confirmField(), QStringLiteral("different"));
    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    EXPECT_TRUE(screen->currentError().isEmpty());
    EXPECT_EQ(screen->confirmError(), fr("passwords_do_not_match"));
}

TEST_F(ChangePassword, RefusalsByStatusAndMessage)
{
    // The message is looked at before the status: a 429 with SAME_PASSWORD goes under the new
    // field, while a 429 with another text gives the red snack bar.
    const struct {
        const char* name;
        int status;
        const char* message;
        QString currentError;
        QString newError;
        QString snack; // red
    } cases[] = {
        {"same password", 400, "SAME_PASSWORD", "", fr("password_must_differ"), ""},
        {"no password", 400, "NO_PASSWORD", fr("account_has_no_password"), "", ""},
        {"too many attempts", 429, "Too many attempts", "", "", fr("too_many_attempts_wait")},
        {"too many attempts naming the field", 429, "SAME_PASSWORD", "", fr("password_must_differ"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The snack bar of the previous case is closed first, so that it cannot be taken for one
        // shown by this case.
        ZelkSnackBar* old = ZelkSnackBar::current(&app.host.window);
        if (old)
            old->close();
        // The answer is scripted before the submit and matched by method and path. The body is
        // built as JSON so that it carries the status and message of the case.
        app.server.script({{"method", "POST"},
                           {"path", "/auth/change-password"},
                           {"status", c.status},
                           {"body", QString::fromUtf8(QJsonDocument(QJsonObject{{"statusCode", c.status},
                                                                                {"message", c.message}})
                                                          .toJson(QJsonDocument::Compact))}});
        fill(AccountSecurityHost::kPassword, QStringLiteral("brand-new-pass"),
             QStringLiteral("brand-new-pass"));
        submit();
        EXPECT_EQ(screen->currentError(), c.currentError);
        EXPECT_EQ(screen->newError(), c.newError);
        if (c.snack.isEmpty()) {
            // A closed snack bar may still be the current one while hidden, so both no snack bar
            // and a hidden one count as none.
            EXPECT_TRUE(ZelkSnackBar::current(&app.host.window) == nullptr ||
                        ZelkSnackBar::current(&app.host.window)->isHidden());
        } else {
            EXPECT_EQ(app.snackText(), c.snack);
            EXPECT_TRUE(app.snackIsError());
        }
        // After a refusal the typed text stays and the fields can be edited again, so the user can
        // correct and retry.
        EXPECT_EQ(screen->confirmField()->text(), QStringLiteral("brand-new-pass"));
        EXPECT_TRUE(screen->confirmField()->isEnabled());
    }
}

TEST_F(ChangePassword, AChangeClosesThePageConfirmsAndSignsTheOtherDevicesOut)
{
    // The second session is opened before the change, because the test is about what happens to
    // sessions that already exist.
    const QString elsewhere = app.signInElsewhere();
    ASSERT_FALSE(elsewhere.isEmpty());
    fill(AccountSecurityHost::kPassword, QStringLiteral("brand-new-pass"), QStringLiteral("brand-new-pass"));
    // Enter is pressed directly because submit() would wait past the busy state, which is checked
    // between sending and answer.
    QTest::keyClick(screen->confirmField(), Qt::Key_Return);
    EXPECT_TRUE(screen->isBusy());
    EXPECT_FALSE(screen->currentField()->isEnabled());

    // One page left means the change page has closed. From here on the test asks the router, the
    // snack bar and the server, and no longer the page.
    ASSERT_TRUE(AccountSecurityHost::waitFor([&] { return app.router->pages().size() == 1; }));
    EXPECT_EQ(app.snackText(), fr("password_changed"));
    EXPECT_FALSE(app.snackIsError());
    EXPECT_EQ(serverAccepts(QStringLiteral("brand-new-pass")), 200);
    EXPECT_EQ(serverAccepts(AccountSecurityHost::kPassword), 401);
    // This device keeps its session; the other one lost it.
    EXPECT_EQ(app.server.call("GET", QStringLiteral("/auth/user/1"), {}, app.token).status, 200);
    EXPECT_EQ(app.server.call("GET", QStringLiteral("/auth/user/1"), {}, elsewhere).status, 401);
}
