// Password recovery against the stand-in server: the code is asked for, a
// wrong one refused, the right one accepted, the new password set, and the
// user signs in with it from the sign-in screen.
#include "core/localization/text_tables.h"
#include "features/auth/screens/auth_entry_screen.h"
#include "features/auth/screens/forgot_password_email_screen.h"
#include "features/auth/screens/forgot_password_otp_screen.h"
#include "features/auth/screens/reset_password_screen.h"
#include "features/auth/support/entry_app.h"
#include "features/auth/widgets/entry_button.h"
#include "support/qt_printers.h"
#include "ui/widgets/paste_code_button.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

namespace {
const QString kDemoMail = QStringLiteral("demo@zelk.test");

QString fr(const char* key)
{
    return zelkText(true, QString::fromLatin1(key));
}

class PasswordRecovery : public EntryApp {
  protected:
    ForgotPasswordEmailScreen* openFlow(const QString& signInMail)
    {
        AuthEntryScreen* signIn = top<AuthEntryScreen>();
        type(signIn->emailField(), signInMail);
        QTest::mouseClick(signIn->findChild<QPushButton*>(QStringLiteral("forgotPasswordButton")),
                          Qt::LeftButton);
        return top<ForgotPasswordEmailScreen>();
    }
    template <typename Page> void waitIdle(Page* page)
    {
        ASSERT_TRUE(waitFor([&] { return !page->isBusy(); }));
    }
    // A six-digit code that differs from `code` in its first digit.
    static QString otherThan(const QString& code)
    {
        QString other = code;
        other[0] = code[0] == u'9' ? u'0' : QChar(code[0].unicode() + 1);
        return other;
    }
};
} // namespace

TEST_F(PasswordRecovery, ResetWithTheEmailedCodeThenSignInWithTheNewPassword)
{
    ForgotPasswordEmailScreen* first = openFlow(QStringLiteral("  ") + kDemoMail + QStringLiteral(" "));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(router->topRouteName(), QStringLiteral("forgot-email"));
    EXPECT_EQ(first->emailField()->text(), kDemoMail);
    QTest::mouseClick(first->mainButton(), Qt::LeftButton);

    ForgotPasswordOtpScreen* second = top<ForgotPasswordOtpScreen>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(router->topRouteName(), QStringLiteral("forgot-otp"));
    EXPECT_EQ(snackText(), fr("otp_sent"));
    EXPECT_EQ(second->email(), kDemoMail);
    // The first page stays busy while the next one is open.
    EXPECT_TRUE(first->isBusy());
    const QString code = mailboxCode(kDemoMail);
    ASSERT_EQ(code.size(), 6);

    // Letters do not go in; five digits are refused without a request.
    QTest::keyClicks(second->codeField(), QStringLiteral("ab12345"));
    EXPECT_EQ(second->codeField()->text(), QStringLiteral("12345"));
    QTest::mouseClick(second->mainButton(), Qt::LeftButton);
    EXPECT_FALSE(second->isBusy());
    EXPECT_EQ(snackText(), fr("invalid_otp"));

    type(second->codeField(), otherThan(code));
    QTest::mouseClick(second->mainButton(), Qt::LeftButton);
    waitIdle(second);
    EXPECT_EQ(snackText(), QStringLiteral("Vérification du code impossible."));
    EXPECT_EQ(router->topRouteName(), QStringLiteral("forgot-otp"));

    // The right code, pasted as "123-456", is verified at once.
    QGuiApplication::clipboard()->setText(code.left(3) + QStringLiteral("-") + code.mid(3));
    QTest::mouseClick(second->pasteButton(), Qt::LeftButton);
    ResetPasswordScreen* third = top<ResetPasswordScreen>();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(second->codeField()->text(), code);

    const struct {
        QString password;
        QString confirmation;
        QString message;
    } refused[] = {
        {"short-7", "short-7", fr("password_min_8")},
        {"new-pass-2027", "new-pass-2028", fr("passwords_do_not_match")},
    };
    for (const auto& c : refused) {
        type(third->newPasswordField(), c.password);
        type(third->confirmationField(), c.confirmation);
        QTest::mouseClick(third->mainButton(), Qt::LeftButton);
        EXPECT_FALSE(third->isBusy());
        EXPECT_EQ(snackText(), c.message);
    }

    type(third->newPasswordField(), QStringLiteral("new-pass-2027"));
    type(third->confirmationField(), QStringLiteral("new-pass-2027"));
    QTest::mouseClick(third->mainButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return router->topRouteName() == QStringLiteral("auth"); }));
    EXPECT_EQ(router->pages().size(), 1);
    EXPECT_EQ(snackText(), fr("password_reset_success"));

    // The sign-in screen kept its fields; the old password no longer opens a session.
    AuthEntryScreen* signIn = top<AuthEntryScreen>();
    EXPECT_EQ(signIn->emailField()->text(), QStringLiteral("  ") + kDemoMail + QStringLiteral(" "));
    type(signIn->passwordField(), QStringLiteral("zelk-demo-2026"));
    QTest::mouseClick(signIn->signInButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !signIn->isBusy(); }));
    EXPECT_EQ(signIn->errorText(), fr("invalid_credentials_login"));
    type(signIn->passwordField(), QStringLiteral("new-pass-2027"));
    QTest::mouseClick(signIn->signInButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return router->location() == QStringLiteral("/"); }));
}

TEST_F(PasswordRecovery, AnEmptyOrUnknownAddressGetsNoCode)
{
    ForgotPasswordEmailScreen* first = openFlow(QString());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->emailField()->text().isEmpty());
    QTest::mouseClick(first->mainButton(), Qt::LeftButton);
    EXPECT_FALSE(first->isBusy());
    EXPECT_EQ(snackText(), fr("please_enter_email"));

    type(first->emailField(), QStringLiteral("nobody@zelk.test"));
    QTest::mouseClick(first->mainButton(), Qt::LeftButton);
    waitIdle(first);
    EXPECT_EQ(snackText(), fr("resource_not_found"));
    EXPECT_EQ(router->topRouteName(), QStringLiteral("forgot-email"));
}

TEST_F(PasswordRecovery, ResendSendsOneRequestAtATime)
{
    ForgotPasswordEmailScreen* first = openFlow(kDemoMail);
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first->mainButton(), Qt::LeftButton);
    ForgotPasswordOtpScreen* second = top<ForgotPasswordOtpScreen>();
    ASSERT_NE(second, nullptr);

    server.script({{"method", "POST"}, {"path", "/auth/forgot-password"}, {"delayMs", 300}});
    second->resendOtp();
    EXPECT_TRUE(second->isResending());
    EXPECT_FALSE(second->resendButton()->isEnabled());
    EXPECT_EQ(second->resendButton()->text(), fr("sending_otp"));
    second->resendOtp(); // ignored while the first one runs
    ASSERT_TRUE(waitFor([&] { return !second->isResending(); }));
    EXPECT_EQ(snackText(), fr("otp_sent"));
    EXPECT_EQ(second->resendButton()->text(), fr("resend"));
    // Two sends so far (the first page's and one resend): the server locks the
    // address at the fifth, so three more go through and the next one waits.
    for (int send = 3; send <= 6; ++send) {
        SCOPED_TRACE(send);
        second->resendOtp();
        ASSERT_TRUE(waitFor([&] { return !second->isResending(); }));
        EXPECT_EQ(snackText(),
                  send <= 5 ? fr("otp_sent") : QStringLiteral("Trop de tentatives. Réessayez dans 1 min."));
    }
}
