// The sign-in screen against the stand-in server: the demo account reaches
// home, wrong passwords and the attempt limit, the two-factor step, and the
// answers that must not open a session.
#include "core/localization/text_tables.h"
#include "core/models/json_reader.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_generation.h"
#include "core/services/session_resets.h"
#include "core/utils/app_exception.h"
#include "features/auth/providers/registration_form_provider.h"
#include "features/auth/screens/auth_entry_screen.h"
#include "features/auth/screens/complete_profile_screen.h"
#include "features/auth/screens/totp_login_screen.h"
#include "features/auth/support/entry_app.h"
#include "features/auth/widgets/entry_button.h"
#include "features/auth/widgets/entry_theme.h"
#include "support/keyboard_probe.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"
#include "ui/widgets/paste_code_button.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

namespace {
const QString kDemoMail = QStringLiteral("demo@zelk.test");
const QString kDemoPassword = QStringLiteral("zelk-demo-2026");
// This account has a second step after the password. Its user id on the server is 3 and the first
// account's is 1, which the checks on stored ids and the calls to totpCode() rely on.
const QString kTwoFactorMail = QStringLiteral("demo.2fa@zelk.test");
const QString kTwoFactorPassword = QStringLiteral("zelk-demo-2fa-2026");

// Expected texts are taken from the app's own table by key, so rewording a translation does not
// break the tests. Texts written out in full below are those with a number filled in or a wording
// of their own.
QString fr(const char* key)
{
    return zelkText(true, QString::fromLatin1(key));
}

class SignIn : public EntryApp {
  protected:
    AuthEntryScreen* screen() { return top<AuthEntryScreen>(); }

    // A failed ASSERT leaves only this helper and not the test that called it, and it needs a
    // function returning void. The click merely starts the sign-in, so callers must wait for the
    // answer themselves.
    void submit(const QString& mail, const QString& password)
    {
        AuthEntryScreen* s = screen();
        ASSERT_NE(s, nullptr);
        type(s->emailField(), mail);
        type(s->passwordField(), password);
        QTest::mouseClick(s->signInButton(), Qt::LeftButton);
    }
    // Waits for the sign-in to end on the screen, and gives its error text.
    QString errorAfter(const QString& mail, const QString& password)
    {
        submit(mail, password);
        AuthEntryScreen* s = screen();
        // EXPECT is used because the ASSERT macros do not compile in a function that returns a
        // value.
        EXPECT_TRUE(waitFor([&] { return !s->isBusy(); }));
        return s->errorText();
    }
    // Asks the server for the code that is valid right now. Codes run out with time, so it should
    // be fetched just before it is used.
    QString totpCode(int userId) const
    {
        return server.call("GET", QStringLiteral("/__test/totp?userId=%1").arg(userId))
            .json()
            .object()
            .value(QStringLiteral("code"))
            .toString();
    }
    // Reads through a new service object each time, so the answer comes from what was stored and
    // not from a value held by the screen.
    std::optional<QString> storedToken() { return runTask(AuthStorageService().getAccessToken()); }
};
} // namespace

TEST_F(SignIn, TheDemoAccountLandsOnHomeWithItsSessionStored)
{
    // Set to something other than 0 so that the check at the end can tell a reset from a value
    // that was never touched.
    ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(4);
    const quint64 generation = SessionGeneration::current();
    // What the previous session left in memory goes before the new user's data loads.
    bool previousStateReset = false;
    SessionResets::add(QStringLiteral("sign-in probe"), [&previousStateReset] { previousStateReset = true; });
    AuthEntryScreen* s = screen();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->findChild<EntryTheme*>()->isOnBlue());

    // Blanks around the address are dropped; "done" in the password field signs in.
    type(s->emailField(), QStringLiteral("  ") + kDemoMail + QStringLiteral(" "));
    type(s->passwordField(), kDemoPassword);
    // Enter starts the request without waiting for it: the screen is busy as soon as the key event
    // returns, and the disabled button keeps a second sign-in from starting.
    QTest::keyClick(s->passwordField(), Qt::Key_Return);
    EXPECT_TRUE(s->isBusy());
    EXPECT_FALSE(s->signInButton()->isEnabled());

    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/"); }));
    // A single page is left, so going back from home cannot lead to the sign-in screen.
    EXPECT_EQ(router->pages().size(), 1);
    const std::optional<QString> token = storedToken();
    ASSERT_TRUE(token);
    EXPECT_FALSE(token->isEmpty());
    EXPECT_EQ(runTask(AuthStorageService().getUserId()), 1);
    EXPECT_EQ(runTask(AuthStorageService().getUserEmail()), kDemoMail);
    EXPECT_EQ(runTask(AuthStorageService().getUserFirstName()), QStringLiteral("Demo"));
    // The stored token is used for a real request, which shows that the server accepts it and not
    // merely that some text was saved.
    EXPECT_EQ(server.call("GET", QStringLiteral("/auth/user/1"), {}, *token).status, 200);
    EXPECT_GT(SessionGeneration::current(), generation);
    EXPECT_TRUE(previousStateReset);
    // The same name is registered again with an empty callback, because the first one refers to a
    // local variable that ends with this test. A later reset calling it would write to memory that
    // is gone.
    SessionResets::add(QStringLiteral("sign-in probe"), [] {});
    EXPECT_EQ(ProviderContainer::current().read(selectedBottomNavIndexProvider), 0);
}

TEST_F(SignIn, InvalidInputIsRefusedWithoutARequest)
{
    // All rows run on one screen, so each also checks that the errors of the row before were
    // cleared: the second shows both errors and the third only that of the address. An address
    // made of blanks counts as missing, not as malformed.
    const struct {
        QString mail;
        QString password;
        QString emailError;
        QString passwordError;
    } cases[] = {
        {"", "secret", fr("please_enter_email"), ""},
        {"   ", "", fr("please_enter_email"), fr("please_enter_password")},
        {"ana@zelk", "secret", fr("invalid_email"), ""},
        {"ana b@zelk.test", "secret", fr("invalid_email"), ""},
        {"ana@zelk.test", "", "", fr("please_enter_password")},
    };
    AuthEntryScreen* s = screen();
    ASSERT_NE(s, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE((c.mail + " / " + c.password).toStdString());
        submit(c.mail, c.password);
        // An accepted form is busy right after the click, so being idle at this point means that
        // no sign-in was started.
        EXPECT_FALSE(s->isBusy());
        EXPECT_EQ(s->emailError(), c.emailError);
        EXPECT_EQ(s->passwordError(), c.passwordError);
        EXPECT_FALSE(s->isErrorShown());
    }
    EXPECT_EQ(router->location(), QStringLiteral("/auth"));
}

TEST_F(SignIn, WrongPasswordsThenTheAttemptLimitWithItsWait)
{
    // A password of blanks passes the form and is refused by the server.
    EXPECT_EQ(errorAfter(kDemoMail, QStringLiteral("   ")), fr("invalid_credentials_login"));
    AuthEntryScreen* s = screen();
    EXPECT_TRUE(s->isErrorShown());
    // Typing in the password field is enough to remove the error of the last attempt.
    QTest::keyClicks(s->passwordField(), QStringLiteral("x"));
    EXPECT_FALSE(s->isErrorShown());

    // Counting starts at 2 because the password of blanks above was already the first failure. The
    // fifth still gets the ordinary message.
    for (int attempt = 2; attempt <= 5; ++attempt)
        EXPECT_EQ(errorAfter(kDemoMail, QStringLiteral("wrong-password")), fr("invalid_credentials_login"));
    // The sixth attempt uses the right password and is refused all the same: once the limit is
    // reached, a correct password does not open a session.
    EXPECT_EQ(errorAfter(kDemoMail, kDemoPassword),
              QStringLiteral("Trop de tentatives. Réessayez dans 1 min."));
    EXPECT_EQ(s->emailField()->text(), kDemoMail);
    EXPECT_FALSE(storedToken());
    EXPECT_EQ(router->location(), QStringLiteral("/auth"));
}

TEST_F(SignIn, FailuresAreWordedByKind)
{
    // The error is taken by its own type, because make_exception_ptr stores the type it is given.
    // A parameter of a base class would cut off the derived part, and errorMessage() could no
    // longer tell the kinds apart.
    const auto message = [](auto error, const QString& language) {
        return AuthEntryScreen::errorMessage(std::make_exception_ptr(error), language);
    };
    // The number after the colon is a wait in seconds, rounded up to minutes: 90 becomes 2 min,
    // since 1 would be too short. 3600 is worded as 1 h, and a missing number gives the sentence
    // without a duration.
    EXPECT_EQ(message(AppException("TOO_MANY_ATTEMPTS:90"), "fr"),
              "Trop de tentatives. Réessayez dans 2 min.");
    EXPECT_EQ(message(AppException("TOO_MANY_ATTEMPTS:3600"), "en"),
              "Too many attempts. Please try again in 1 h.");
    EXPECT_EQ(message(AppException("TOO_MANY_ATTEMPTS:"), "en"),
              zelkText(false, "too_many_attempts_please_try_again_in_a_few"));
    EXPECT_EQ(message(AppException("Invalid email or password"), "en"), "Incorrect email or password");
    EXPECT_EQ(message(AppException("Network error during login"), "fr"), fr("network_error_login"));
    // The technical detail of a format error is not shown to the user, who gets the general
    // sentence.
    EXPECT_EQ(message(JsonFormatError("User: id is missing"), "en"),
              "Something went wrong. Please try again.");
}

TEST_F(SignIn, AnAnswerWithoutATokenOpensNoSession)
{
    // A token is stored beforehand so that the end of the test can tell an untouched storage from
    // one that was overwritten or emptied.
    runTask(AuthStorageService().saveAccessToken(QStringLiteral("earlier-token")));
    const QJsonObject user{{"id", 1},
                           {"mail", kDemoMail},
                           {"firstName", "Demo"},
                           {"country", 1},
                           {"goalsMoney", 1},
                           {"acceptTerms", true},
                           {"createdAt", "2026-01-01T00:00:00Z"}};
    // This answer takes the place of the server's own for the sign-in: a success with a filled-in
    // user that has no access token.
    server.script({{"method", "POST"},
                   {"path", "/auth/login"},
                   {"status", 200},
                   {"body", QString::fromUtf8(QJsonDocument(user).toJson())}});

    EXPECT_EQ(errorAfter(kDemoMail, kDemoPassword), fr("login_unexpected_error"));
    EXPECT_EQ(storedToken(), QStringLiteral("earlier-token"));
    // The user id must be absent too, since an id saved without its token would leave half a
    // session behind.
    EXPECT_FALSE(runTask(AuthStorageService().getUserId()));
    EXPECT_EQ(router->location(), QStringLiteral("/auth"));
}

TEST_F(SignIn, AProfileWithoutCountryGoesToProfileCompletionAtOnce)
{
    // The country is missing, which leads to the completion page, and so is the first name, which
    // tests the fallback. The token is present, so the session itself is valid.
    const QJsonObject user{{"id", 1},
                           {"mail", kDemoMail},
                           {"goalsMoney", 2},
                           {"acceptTerms", true},
                           {"accessToken", "t-1"},
                           {"createdAt", "2026-01-01T00:00:00Z"}};
    server.script({{"method", "POST"},
                   {"path", "/auth/login"},
                   {"status", 200},
                   {"body", QString::fromUtf8(QJsonDocument(user).toJson())}});
    submit(kDemoMail, kDemoPassword);
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/complete-profile"); }));
    // The sign-in page was replaced, not covered.
    EXPECT_EQ(router->pages().size(), 1);
    ASSERT_NE(qobject_cast<CompleteProfileScreen*>(app->routerView()->currentPage()), nullptr);
    // Without a first name the form holds the fallback; an empty last name is not written.
    const RegistrationFormState form = ProviderContainer::current().read(registrationFormProvider);
    EXPECT_EQ(form.email, kDemoMail);
    EXPECT_EQ(form.firstName, QStringLiteral("User"));
    EXPECT_EQ(form.lastName, std::nullopt);
    // The session is already stored while the profile is still incomplete.
    EXPECT_EQ(storedToken(), QStringLiteral("t-1"));
}

TEST_F(SignIn, TwoFactorWrongCodeThenTheRightOneOpensHome)
{
    submit(kTwoFactorMail, kTwoFactorPassword);
    TotpLoginScreen* totp = top<TotpLoginScreen>();
    ASSERT_NE(totp, nullptr);
    // The sign-in stays busy below the step.
    EXPECT_TRUE(qobject_cast<AuthEntryScreen*>(router->pages().first().widget.data())->isBusy());

    // Nothing to send: no request, no error.
    type(totp->codeField(), QStringLiteral("   "));
    // Enter starts a request at once when there is something to send, so an idle screen right
    // after it shows that blanks were ignored.
    QTest::keyClick(totp->codeField(), Qt::Key_Return);
    EXPECT_FALSE(totp->isBusy());
    EXPECT_TRUE(totp->errorText().isEmpty());

    // A wrong code sent with Enter: the field is emptied and keeps the focus for the next one.
    KeyboardProbe keys(app.get());
    // Keyboard focus is given only inside an active window, so the focus checks below mean nothing
    // if this step fails.
    ASSERT_TRUE(keys.activate());
    totp->codeField()->setFocus();
    // Real codes are digits, so letters cannot match the current one by chance.
    keys.type(QStringLiteral("abcdef"));
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !totp->isBusy(); }));
    EXPECT_EQ(totp->errorText(), fr("invalid_code"));
    EXPECT_TRUE(totp->codeField()->text().isEmpty());
    EXPECT_EQ(KeyboardProbe::focus(), totp->codeField()) << KeyboardProbe::focusName();
    // Typed without setting the focus again. The character reaches the field only if the focus
    // really stayed there, and it also clears the error.
    keys.type(QStringLiteral("1"));
    EXPECT_EQ(totp->codeField()->text(), QStringLiteral("1"));
    EXPECT_TRUE(totp->errorText().isEmpty());
    // A click on Verify gives the field back its focus too.
    totp->codeField()->setText(QStringLiteral("abcdef"));
    QTest::mouseClick(totp->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !totp->isBusy(); }));
    EXPECT_EQ(KeyboardProbe::focus(), totp->codeField()) << KeyboardProbe::focusName();

    // A code pasted as "123 456" drops in as six digits and is sent at once.
    const QString code = totpCode(3);
    QGuiApplication::clipboard()->setText(code.left(3) + QStringLiteral(" ") + code.mid(3));
    // Verify is not clicked afterwards: pasting a complete code has to send it by itself.
    QTest::mouseClick(totp->pasteButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/"); }));
    EXPECT_EQ(runTask(AuthStorageService().getUserId()), 3);
    EXPECT_TRUE(storedToken());
}

TEST_F(SignIn, AnyOtherTwoFactorFailureKeepsTheCodeForAnotherTry)
{
    submit(kTwoFactorMail, kTwoFactorPassword);
    TotpLoginScreen* totp = top<TotpLoginScreen>();
    ASSERT_NE(totp, nullptr);
    struct Case {
        const char* what;
        // Only the status and the body are given here. The method and the path are the same for
        // both cases and are added in the loop, which is why the cases are not const.
        QJsonObject rule;
        QString message;
    } cases[] = {
        {"refused otherwise",
         {{"status", 400}, {"body", R"({"message":"Bad request"})"}},
         QStringLiteral("Vérification impossible. Veuillez réessayer.")},
        {"server down", {{"status", 503}, {"body", "{}"}}, fr("server_unavailable_please_try_again_later")},
    };
    // One code serves both rounds, because the scripted answers come in place of a real check and
    // it does not matter whether it is still valid.
    const QString code = totpCode(3);
    type(totp->codeField(), code);
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.rule.insert("method", "POST");
        c.rule.insert("path", "/auth/verify-login-totp");
        server.script(c.rule);
        QTest::keyClick(totp->codeField(), Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return !totp->isBusy(); }));
        EXPECT_EQ(totp->errorText(), c.message);
        // The code stays in the field, whereas a wrong code empties it. After this kind of failure
        // the user can send the same one again.
        EXPECT_EQ(totp->codeField()->text(), code);
        EXPECT_FALSE(storedToken());
    }
    // Once the server answers, a code goes through (typed again: the kept one may have expired meanwhile).
    type(totp->codeField(), totpCode(3));
    QTest::mouseClick(totp->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/"); }));
    EXPECT_TRUE(storedToken());
}

TEST_F(SignIn, AnExpiredChallengeSendsTheUserBackToSignIn)
{
    submit(kTwoFactorMail, kTwoFactorPassword);
    TotpLoginScreen* totp = top<TotpLoginScreen>();
    ASSERT_NE(totp, nullptr);
    server.call("POST", QStringLiteral("/__test/expire-login-challenges"));
    // A correct code is entered, so the ended challenge is the only possible reason for the
    // refusal.
    type(totp->codeField(), totpCode(3));
    QTest::keyClick(totp->codeField(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !totp->isBusy(); }));
    EXPECT_EQ(totp->errorText(), fr("time_limit_exceeded_go_back_and_sign_in_agai"));
    EXPECT_TRUE(totp->codeField()->text().isEmpty());

    // Back: the sign-in is idle again with both fields filled and no error.
    router->maybePop();
    AuthEntryScreen* s = screen();
    // The sign-in below was still waiting for the outcome of this step, and it becomes idle only
    // after the page has been closed.
    ASSERT_TRUE(waitFor([&] { return !s->isBusy(); }));
    EXPECT_EQ(s->emailField()->text(), kTwoFactorMail);
    EXPECT_EQ(s->passwordField()->text(), kTwoFactorPassword);
    EXPECT_FALSE(s->isErrorShown());
    EXPECT_FALSE(storedToken());
}

TEST_F(SignIn, TheTwoFactorStepCountsWrongCodesToo)
{
    submit(kTwoFactorMail, kTwoFactorPassword);
    TotpLoginScreen* totp = top<TotpLoginScreen>();
    ASSERT_NE(totp, nullptr);
    for (int attempt = 1; attempt <= 5; ++attempt) {
        // Seven characters with a letter at the end cannot be a valid code, so each round is
        // surely counted as wrong.
        type(totp->codeField(), QStringLiteral("000000x"));
        QTest::keyClick(totp->codeField(), Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return !totp->isBusy(); }));
        EXPECT_EQ(totp->errorText(), fr("invalid_code"));
    }
    // The limit works as it does for passwords: after five wrong codes even the right one is
    // refused.
    type(totp->codeField(), totpCode(3));
    QTest::keyClick(totp->codeField(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !totp->isBusy(); }));
    EXPECT_EQ(totp->errorText(), QStringLiteral("Trop de tentatives. Réessayez dans 1 min."));
    // The two-factor page lies above the sign-in without a location of its own, so the router
    // still reports the sign-in address.
    EXPECT_EQ(router->location(), QStringLiteral("/auth"));
}

TEST_F(SignIn, AKeyringThatRefusesTheSessionIsNamedInBothLanguages)
{
    // The server accepts the sign-in, but storing the token fails. The user must then stay on the
    // sign-in screen with an explanation, since home would open without a stored session.
    platform->secureStorage->failing.insert(QStringLiteral("access_token"),
                                            SecureStorageError::Kind::Unavailable);
    EXPECT_EQ(errorAfter(kDemoMail, kDemoPassword), fr("secure_storage_unavailable"));
    EXPECT_EQ(router->location(), QStringLiteral("/auth"));
    EXPECT_FALSE(screen()->isBusy());
    // The kind of storage failure does not change the text, and the system's own message is not
    // shown to the user.
    for (const auto kind : {SecureStorageError::Kind::Unavailable, SecureStorageError::Kind::Other}) {
        const auto failure = std::make_exception_ptr(SecureStorageError(kind, "The name is not activatable"));
        EXPECT_EQ(AuthEntryScreen::errorMessage(failure, "en"),
                  zelkText(false, "secure_storage_unavailable"));
        EXPECT_EQ(AuthEntryScreen::errorMessage(failure, "fr"), fr("secure_storage_unavailable"));
    }
}

// The keyboard alone: the address field has the focus, every Tab stop shows
// its ring, Enter in the address goes to the password and Enter there signs in.
TEST_F(SignIn, TheKeyboardAloneSignsIn)
{
    AuthEntryScreen* s = screen();
    ASSERT_NE(s, nullptr);
    KeyboardProbe keys(app.get());
    // Nothing is clicked first: the address field has to receive the focus by itself when the
    // screen opens.
    ASSERT_TRUE(keys.waitFocusOn(s->emailField()));
    // An empty report means that no Tab stop had anything to complain about. The walk moves the
    // focus, so it is put back on the address before typing.
    EXPECT_EQ(keys.walkTabs(s).report(), "");
    s->emailField()->setFocus(Qt::TabFocusReason);
    keys.type(kDemoMail);
    keys.press(Qt::Key_Return);
    // The test stops here if Enter did not move on, because the password would otherwise be typed
    // into the address field.
    ASSERT_EQ(KeyboardProbe::focus(), s->passwordField());
    keys.type(kDemoPassword);
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/"); }));
}
