// The account client and the device-session client against the stand-in server.
#include "core/config/app_config.h"
#include "core/network/api_providers.h"
#include "core/network/http_client.h"
#include "core/network/http_error.h"
#include "core/network/session_expiry.h"
#include "core/providers/provider_container.h"
#include "core/services/auth_service_providers.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_api.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/stand_in_server.h"
#include "support/task_failure.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {
const QString kDemoMail = QStringLiteral("demo@zelk.test");
const QString kDemoPassword = QStringLiteral("zelk-demo-2026");

// Fixture for tests that talk to a server shared by the whole process. The container, the platform
// doubles and the expiry counter are new for each test, while the server's state has to be reset
// in SetUp.
class AccountFlowTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // Without the reset, accounts, sessions and failed attempts from an earlier test would
        // still be on the server.
        server.reset();
        AppConfig config;
        config.set(QStringLiteral("API_URL"), server.baseUrl());
        // The device list reports this value back as the appVersion of the session, which the
        // first test checks.
        config.set(QStringLiteral("CODE_VERSION"), QStringLiteral("7"));
        AppConfig::setCurrent(config);
        // The handler counts expiries and clears the stored session. It captures this, so it must
        // not stay registered once the fixture is gone.
        SessionExpiry::setOnSessionExpired([this]() -> QCoro::Task<void> {
            ++expiries;
            co_await AuthStorageService().clearSession();
        });
    }
    // Drops the handler before the fixture it points to is destroyed.
    void TearDown() override { SessionExpiry::setOnSessionExpired({}); }

    // The sign-in screen's client: the shared one with API_URL.
    AuthService signInService()
    {
        return AuthService(container.read(dioProvider), container.read(apiUrlProvider));
    }
    // Reads a one-time code from the server's test routes, standing in for the authenticator app
    // or the mailbox. A reply without a code field gives an empty string.
    QString testCode(const QString& path) const
    {
        return server.call("GET", path).json().object().value(QStringLiteral("code")).toString();
    }
    // Signs in and then stores the session, since the sign-in call is followed by an explicit
    // save. Calling it again replaces the stored token, so the latest sign-in becomes the current
    // device.
    User signIn(const QString& mail, const QString& password)
    {
        const LoginResult result = runTask(signInService().loginWithPasswordAndSendOtp(mail, "fr", password));
        // A fatal assertion cannot be used in a function that returns a value, so a missing user
        // is recorded as a failure and the helper goes on with a blank User.
        EXPECT_TRUE(result.user());
        const User user = result.user().value_or(User{});
        runTask(AuthStorageService().saveUserSession(user.mail, user.firstName, user.id, user.accessToken));
        return user;
    }

    const StandInServer& server = StandInServer::shared();
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    ProviderContainer container;
    int expiries = 0;
};
} // namespace

TEST_F(AccountFlowTest, TheDemoAccountSignsInReadsItsProfileListsItsDeviceAndSignsOut)
{
    const User user = signIn(kDemoMail, kDemoPassword);
    ASSERT_TRUE(user.accessToken);
    // The debug text of a user may end up in output, so it must not contain the access token.
    EXPECT_FALSE(user.debugText().contains(*user.accessToken));

    const User profile = runTask(container.read(authServiceProvider)->getUserById(user.id));
    EXPECT_EQ(profile.mail, kDemoMail);
    EXPECT_EQ(profile.firstName, QStringLiteral("Demo"));
    // The token comes with the sign-in result. A profile read by id does not carry one.
    EXPECT_FALSE(profile.accessToken);

    SessionApi sessions(container.read(dioProvider));
    const QList<DeviceSession> devices = runTask(sessions.list());
    ASSERT_EQ(devices.size(), 1);
    EXPECT_TRUE(devices[0].current);
    EXPECT_EQ(devices[0].os, QStringLiteral("macos"));
    EXPECT_EQ(devices[0].appVersion, QStringLiteral("7"));

    runTask(sessions.logout());
    // This call goes straight to the server with the old token, past the app's client. It shows
    // that the token was ended on the server as well as forgotten locally, and it does not touch
    // the expiry counter.
    EXPECT_EQ(server.call("GET", QStringLiteral("/auth/user/%1").arg(user.id), {}, *user.accessToken).status,
              401);
    const auto afterLogout =
        failureOf<AppException>(container.read(authServiceProvider)->getUserById(user.id));
    ASSERT_TRUE(afterLogout);
    EXPECT_EQ(afterLogout->message(), "Network error");
    // The request through the client is the one that reports an expired session. Its handler then
    // clears storage, so the check below finds nobody signed in.
    EXPECT_EQ(expiries, 1);
    EXPECT_FALSE(runTask(AuthStorageService().isAuthenticated()));
}

TEST_F(AccountFlowTest, WrongPasswordsThenTooManyAttempts)
{
    // Attempts 1 to 5 get the ordinary refusal and the sixth gets the limit message. The server
    // reset in SetUp matters here, because the count starts from zero.
    for (int attempt = 1; attempt <= 6; ++attempt) {
        const auto error = failureOf<AppException>(
            signInService().loginWithPasswordAndSendOtp("other@zelk.test", "en", "nope"));
        // Stops at once if an attempt succeeds, since the lines below read the error.
        ASSERT_TRUE(error);
        if (attempt < 6)
            EXPECT_EQ(error->message(), "Invalid email or password");
        else
            EXPECT_EQ(error->message(), "TOO_MANY_ATTEMPTS:60");
    }
}

TEST_F(AccountFlowTest, TwoFactorSignInWithTheAuthenticatorOrABackupCode)
{
    signIn(kDemoMail, kDemoPassword);
    const auto account = container.read(authServiceProvider);
    EXPECT_FALSE(runTask(account->getTwoFactorStatus()).enabled());

    const TwoFactorSetup setup = runTask(account->setupTwoFactor());
    EXPECT_TRUE(setup.otpauthUrl.contains(setup.secret));
    EXPECT_TRUE(setup.qrCodeDataUrl.startsWith(QStringLiteral("data:image/png;base64,")));
    // A real QR code a phone can scan: a square picture with dark and light modules.
    const QImage qr = QImage::fromData(QByteArray::fromBase64(setup.qrCodeDataUrl.section(u',', -1).toLatin1()));
    // A picture that failed to decode has no pixels, so the size and share checks below would mean
    // nothing.
    ASSERT_FALSE(qr.isNull());
    EXPECT_EQ(qr.width(), qr.height());
    EXPECT_GE(qr.width(), 200);
    const QImage mono = qr.convertToFormat(QImage::Format_Grayscale8);
    // Counts the pixels darker than mid grey. In a 210 by 210 picture, which has 44100 pixels, the
    // dark count must lie between 13230 and 30870, so a blank or solid picture fails.
    int dark = 0;
    for (int y = 0; y < mono.height(); ++y) {
        for (int x = 0; x < mono.width(); ++x)
            dark += qGray(mono.pixel(x, y)) < 128 ? 1 : 0;
    }
    // The cast comes before the division. With whole numbers the share would come out as 0 for a
    // picture that is not entirely dark.
    const double share = double(dark) / (mono.width() * mono.height());
    EXPECT_GT(share, 0.3);
    EXPECT_LT(share, 0.7);
    // A refused code leaves the setup usable: the same secret is accepted with a correct code just
    // below.
    EXPECT_EQ(failureOf<AppException>(account->enableTwoFactor("abcdef", setup.secret))->message(),
              "Invalid code");
    const QStringList backupCodes =
        runTask(account->enableTwoFactor(testCode("/__test/totp?userId=1"), setup.secret));
    ASSERT_EQ(backupCodes.size(), 8);
    const TwoFactorStatus on = runTask(account->getTwoFactorStatus());
    EXPECT_TRUE(on.enabled());
    EXPECT_EQ(on.remainingBackupCodes(), 8);

    // With two-factor on, the right password no longer yields a signed-in user but a challenge
    // token that the second step has to present.
    const LoginResult first =
        runTask(signInService().loginWithPasswordAndSendOtp(kDemoMail, "en", kDemoPassword));
    ASSERT_TRUE(first.challengeToken());
    // A wrong code does not use up the challenge. The same token is accepted with a backup code a
    // few lines below.
    EXPECT_EQ(failureOf<AppException>(signInService().verifyLoginTotp(*first.challengeToken(), "abcdef"))
                  ->message(),
              "INVALID_TOTP_CODE");
    // Here the backup code is good but the challenge is unknown, so the challenge decides the
    // error. The code is not spent by this attempt, because it still works in the next call.
    EXPECT_EQ(failureOf<AppException>(signInService().verifyLoginTotp("unknown", backupCodes[0]))->message(),
              "TOTP_CHALLENGE_EXPIRED");
    const User byBackupCode =
        runTask(signInService().verifyLoginTotp(*first.challengeToken(), backupCodes[0]));
    EXPECT_TRUE(byBackupCode.accessToken);
    // One of the eight codes has been used, so 8 - 1 = 7 remain.
    EXPECT_EQ(runTask(account->getTwoFactorStatus()).remainingBackupCodes(), 7);

    const LoginResult second =
        runTask(signInService().loginWithPasswordAndSendOtp(kDemoMail, "en", kDemoPassword));
    ASSERT_TRUE(second.challengeToken());
    // A backup code works once. A fresh challenge does not revive it, and the refusal leaves that
    // challenge open for the authenticator code below.
    EXPECT_EQ(
        failureOf<AppException>(signInService().verifyLoginTotp(*second.challengeToken(), backupCodes[0]))
            ->message(),
        "INVALID_TOTP_CODE");
    EXPECT_TRUE(
        runTask(signInService().verifyLoginTotp(*second.challengeToken(), testCode("/__test/totp?userId=1")))
            .accessToken);

    // Switching two-factor off also takes a current authenticator code.
    runTask(account->disableTwoFactor(testCode("/__test/totp?userId=1")));
    EXPECT_FALSE(runTask(account->getTwoFactorStatus()).enabled());
}

TEST_F(AccountFlowTest, SignUpWithTheEmailedCodeThenRecoverThePassword)
{
    const QString mail = QStringLiteral("new.user@zelk.test");
    const auto account = container.read(authServiceProvider);
    EXPECT_FALSE(runTask(account->checkEmail(mail, "fr")).exists);
    // A wrong code does not invalidate the emailed one, which is accepted in the next call.
    EXPECT_FALSE(runTask(account->verifyOtp(mail, "abcdef")).valid);
    EXPECT_TRUE(
        runTask(account->verifyOtp(mail, testCode("/__test/mailbox?kind=signup&mail=" + mail))).valid);

    // The optional fields are sent as explicit JSON nulls, so this also covers a sign-up without a
    // last name or date of birth.
    const User registered = runTask(account->registerUserWithPayload({
        {"mail", mail},
        {"password", "first-pass-1"},
        {"country", 1},
        {"firstName", "Nouvel"},
        {"lastName", QJsonValue::Null},
        {"dateOfBirth", QJsonValue::Null},
        {"stateLive", 3},
        {"hearAboutZelk", 2},
        {"goalsMoney", 1},
        {"acceptTerms", true},
    }));
    EXPECT_TRUE(registered.accessToken);
    EXPECT_EQ(registered.stateLive, 3);
    EXPECT_TRUE(runTask(account->checkEmail(mail, "fr")).exists);
    // The payload holds just the address, and the server still answers that it is taken, so the
    // duplicate is reported ahead of the missing fields.
    EXPECT_EQ(failureOf<AppException>(account->registerUserWithPayload({{"mail", mail}}))->message(),
              "Email already exists");

    EXPECT_EQ(failureOf<AppException>(account->forgotPasswordAndSendOtp("nobody@zelk.test", "en"))->message(),
              "User not found");
    runTask(account->forgotPasswordAndSendOtp(mail, "en"));
    // The kind in the query picks the reset message. The sign-up code sent to the same address is
    // a separate one.
    const QString code = testCode("/__test/mailbox?kind=reset&mail=" + mail);
    EXPECT_EQ(failureOf<AppException>(account->verifyResetOtp(mail, "abcdef"))->message(),
              "Invalid or expired OTP");
    runTask(account->verifyResetOtp(mail, code));
    // The same code serves twice: verifying it does not use it up, and the reset has to present it
    // again.
    runTask(account->resetPasswordWithOtp(mail, code, "second-pass-2"));
    // The old password must stop working. Checking just the new one would miss a reset that left
    // both valid.
    EXPECT_EQ(failureOf<AppException>(signInService().loginWithPasswordAndSendOtp(mail, "fr", "first-pass-1"))
                  ->message(),
              "Invalid email or password");
    EXPECT_TRUE(signIn(mail, "second-pass-2").accessToken);
}

TEST_F(AccountFlowTest, ProfileLocationAndReferenceLists)
{
    const User user = signIn(kDemoMail, kDemoPassword);
    const auto account = container.read(authServiceProvider);

    const QList<Country> countries = runTask(account->getCountries());
    // The first country and the first region are indexed below, so an empty list has to end the
    // test here.
    ASSERT_FALSE(countries.isEmpty());
    const QList<State> regions = runTask(account->getStatesByCountry(countries[0].id));
    ASSERT_FALSE(regions.isEmpty());
    EXPECT_FALSE(runTask(account->getHearAboutOptions()).isEmpty());
    EXPECT_FALSE(runTask(account->getGoalsOptions()).isEmpty());

    // The region comes from the list of the same country, so the pair sent to the server is
    // consistent.
    const User located = runTask(account->updateLocation(user.id, countries[0].id, regions[0].id));
    EXPECT_EQ(located.country, countries[0].id);
    EXPECT_EQ(located.stateLive, regions[0].id);
    // 999 is not a known country. The state is left out, so the country alone causes the refusal.
    EXPECT_EQ(failureOf<AppException>(account->updateLocation(user.id, 999, std::nullopt))->message(),
              "Invalid country or state");
    // A last name of blanks is stored as no last name. The date is the last day of a year, so a
    // shift of one day through a time zone would show as 30 December or as the next year.
    const User renamed = runTask(account->updateProfile(user.id, "Demo", "  ", QDate(1990, 12, 31)));
    EXPECT_FALSE(renamed.lastName);
    ASSERT_TRUE(renamed.dateOfBirth);
    EXPECT_EQ(renamed.dateOfBirth->toUTC().date(), QDate(1990, 12, 31));
    // The signed-in user asks for another user's profile. The app receives the general message
    // instead of the reason for the refusal.
    EXPECT_EQ(failureOf<AppException>(account->getUserById(2))->message(), "Network error");
    runTask(account->updatePlatform());
    EXPECT_EQ(runTask(account->updatePreferredLanguage(user.id, "en")).id, user.id);
}

TEST_F(AccountFlowTest, ChangingThePasswordSignsOutTheOtherDevices)
{
    // Two sign-ins stand for two devices. The second one replaces the stored token, so the first
    // lives on just in this variable.
    const User other = signIn(kDemoMail, kDemoPassword);
    signIn(kDemoMail, kDemoPassword);
    SessionApi sessions(container.read(dioProvider));
    ASSERT_EQ(runTask(sessions.list()).size(), 2);

    // These calls fail with HttpError, not AppException, so the test reads the server's own
    // message code from the body. The current password is correct here, so the refusal is about
    // the new one being equal to it.
    const auto same = failureOf<HttpError>(sessions.changePassword(kDemoPassword, kDemoPassword));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->body().toObject().value("message").toString(), "SAME_PASSWORD");
    const auto wrong = failureOf<HttpError>(sessions.changePassword("not-it", "brand-new-pass"));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->body().toObject().value("message").toString(), "INVALID_CURRENT_PASSWORD");

    runTask(sessions.changePassword(kDemoPassword, "brand-new-pass"));
    // The first device's token is tried directly against the server, so its 401 does not reach the
    // expiry handler.
    EXPECT_EQ(server.call("GET", QStringLiteral("/auth/user/1"), {}, *other.accessToken).status, 401);
    const QList<DeviceSession> left = runTask(sessions.list());
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left[0].current);
    // Neither the two refused changes nor the successful one may be taken for an expired session
    // on this device.
    EXPECT_EQ(expiries, 0);
}

TEST_F(AccountFlowTest, ALegacySessionIsAdoptedAndOthersRevoked)
{
    // This token comes straight from the server, without a sign-in through the client.
    const QString legacy = server.tokenFor(1);
    runTask(AuthStorageService().saveAccessToken(legacy));
    // Signing in saves its own token over the stored one, which is why the legacy token has to be
    // put back on the next line.
    const QString otherDevice = signIn(kDemoMail, kDemoPassword).accessToken.value_or(QString());
    runTask(AuthStorageService().saveAccessToken(legacy));
    SessionApi sessions(container.read(dioProvider));

    // Listing the devices is what triggers the exchange. Afterwards storage holds a different
    // token and the legacy one gets 401.
    const QList<DeviceSession> devices = runTask(sessions.list());

    const QString adopted = runTask(AuthStorageService().getAccessToken()).value_or(QString());
    EXPECT_NE(adopted, legacy);
    EXPECT_EQ(server.call("GET", QStringLiteral("/auth/user/1"), {}, legacy).status, 401);
    ASSERT_EQ(devices.size(), 2);
    // The order of the list is not assumed. With two entries, the one that is not current must be
    // the other device.
    const DeviceSession* other = devices[0].current ? &devices[1] : &devices[0];
    EXPECT_FALSE(other->current);
    runTask(sessions.revoke(other->id));
    EXPECT_EQ(server.call("GET", QStringLiteral("/auth/user/1"), {}, otherDevice).status, 401);
    // The other device has just been revoked, so nothing is left to end here. The call must still
    // succeed and keep the current session.
    runTask(sessions.revokeOthers());
    EXPECT_EQ(runTask(sessions.list()).size(), 1);
}

TEST_F(AccountFlowTest, DeletingTheAccountEndsEverySession)
{
    signIn(QStringLiteral("other@zelk.test"), QStringLiteral("other-user-2026"));
    // Resetting the data keeps the account and its session, since the deletion below is made with
    // the same sign-in.
    runTask(container.read(authServiceProvider)->resetMyData());
    runTask(container.read(authServiceProvider)->deleteMyAccount());
    // The password is the right one. A deleted account gives the same answer as a wrong password,
    // so the reply does not reveal that it once existed.
    EXPECT_EQ(failureOf<AppException>(
                  signInService().loginWithPasswordAndSendOtp("other@zelk.test", "en", "other-user-2026"))
                  ->message(),
              "Invalid email or password");
}
