/*
 * Runs the authentication service against a local HTTP peer and checks both directions: the
 * routes, bodies and headers it sends, and the records or exceptions it makes of the answers. The
 * fixture stores an access token and builds the service on the peer's address; a test then
 * registers an answer for a route, runs a call and inspects the last request or the failure. Two
 * table-driven tests pick their calls by name from a shared map. Answers must be registered before
 * the call that needs them, and a later registration for the same route has to replace the earlier
 * one.
 */
#include "core/models/json_reader.h"
#include "core/network/auth_interceptor.h"
#include "core/network/http_client.h"
#include "core/network/http_error.h"
#include "core/services/auth_service.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/signed_in.h"
#include "support/task_failure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using Call = std::function<QCoro::Task<void>(AuthService&)>;

// A user record the service can read, shared as the answer wherever a call returns a user. Its id
// stays 1 even for routes that address user 9, so those tests look at the request and not at the
// returned id.
const QByteArray kUserJson =
    R"({"id":1,"mail":"demo@zelk.test","acceptTerms":true,"createdAt":"2025-01-01T00:00:00.000Z"})";

class AuthServiceTest : public testing::Test {
  protected:
    void SetUp() override
    {
        pointAt(api.baseUrl());
        platform->secureStorage->values.insert("access_token", "tok-1");
        // The client's own base address uses the reserved .invalid domain, which never resolves.
        // Requests reach the peer only because the service applies the address passed to its
        // constructor.
        auto client = std::make_shared<HttpClient>(
            HttpClientOptions{.baseUrl = QStringLiteral("http://unused.invalid")});
        client->addInterceptor(std::make_shared<AuthInterceptor>());
        service = std::make_unique<AuthService>(client, api.baseUrl());
    }

    // A body that is empty or not a JSON object also reads as an empty object here, so a test that
    // must tell "{}" from no body compares the raw bytes instead. Comparing objects makes the
    // order of keys irrelevant.
    QJsonObject sentJson() const { return QJsonDocument::fromJson(api.lastRequest().body).object(); }
    // Gives each recorded request as method, space and path, such as "DELETE /auth/reset-my-data",
    // in the peer's order, so one comparison covers which requests were sent and in what sequence.
    QStringList sentRoutes() const
    {
        QStringList routes;
        for (const HttpPeer::Request& request : api.requests())
            routes.append(QString::fromLatin1(request.method) + u' ' + request.path);
        return routes;
    }

    // The order of these members matters. The doubles are installed and the peer exists before
    // SetUp builds the service, and destruction runs in reverse, so the service goes away while
    // the peer is still there.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer api;
    std::unique_ptr<AuthService> service;
};

// Every named operation with one call that sends it.
const QMap<QString, Call>& operations()
{
    // Built once and shared by all tests, which works because the lambdas capture nothing and
    // receive the service as a parameter. The arguments are tied to the tables below: user 1 and
    // country 4 appear in paths such as /auth/user/1 and /auth/states/4. Looking up a name that is
    // not listed yields an empty std::function, and calling that throws std::bad_function_call.
    static const QMap<QString, Call> calls = {
        {"checkEmail", [](AuthService& s) -> QCoro::Task<void> { co_await s.checkEmail("a@b.c", "fr"); }},
        {"verifyOtp", [](AuthService& s) -> QCoro::Task<void> { co_await s.verifyOtp("a@b.c", "123456"); }},
        {"register", [](AuthService& s) -> QCoro::Task<void> { co_await s.registerUserWithPayload({}); }},
        {"login",
         [](AuthService& s) -> QCoro::Task<void> {
             // The strings built from these literals live until the co_await has finished, so the
             // call may hold references to them while it is suspended.
             co_await s.loginWithPasswordAndSendOtp("a@b.c", "en", "pw");
         }},
        {"verifyLoginTotp",
         [](AuthService& s) -> QCoro::Task<void> { co_await s.verifyLoginTotp("ch", "123456"); }},
        {"completeProfile", [](AuthService& s) -> QCoro::Task<void> { co_await s.completeProfile({}); }},
        {"forgotPassword",
         [](AuthService& s) -> QCoro::Task<void> { co_await s.forgotPasswordAndSendOtp("a@b.c", "fr"); }},
        {"verifyResetOtp",
         [](AuthService& s) -> QCoro::Task<void> { co_await s.verifyResetOtp("a@b.c", "123456"); }},
        {"resetPassword",
         [](AuthService& s) -> QCoro::Task<void> { co_await s.resetPasswordWithOtp("a@b.c", "1", "pw"); }},
        {"getUserById", [](AuthService& s) -> QCoro::Task<void> { co_await s.getUserById(1); }},
        {"updateProfile",
         [](AuthService& s) -> QCoro::Task<void> { co_await s.updateProfile(1, "A", "B", std::nullopt); }},
        {"updateLocation", [](AuthService& s) -> QCoro::Task<void> { co_await s.updateLocation(1, 1, 2); }},
        {"updateLanguage",
         [](AuthService& s) -> QCoro::Task<void> { co_await s.updatePreferredLanguage(1, "en"); }},
        {"setup2fa", [](AuthService& s) -> QCoro::Task<void> { co_await s.setupTwoFactor(); }},
        {"enable2fa", [](AuthService& s) -> QCoro::Task<void> { co_await s.enableTwoFactor("123456", "S"); }},
        {"disable2fa", [](AuthService& s) -> QCoro::Task<void> { co_await s.disableTwoFactor("123456"); }},
        {"regenerate",
         [](AuthService& s) -> QCoro::Task<void> { co_await s.regenerateBackupCodes("123456"); }},
        {"countries", [](AuthService& s) -> QCoro::Task<void> { co_await s.getCountries(); }},
        {"states", [](AuthService& s) -> QCoro::Task<void> { co_await s.getStatesByCountry(4); }},
        {"hearAbout", [](AuthService& s) -> QCoro::Task<void> { co_await s.getHearAboutOptions(); }},
        {"goals", [](AuthService& s) -> QCoro::Task<void> { co_await s.getGoalsOptions(); }},
        {"deleteAccount", [](AuthService& s) -> QCoro::Task<void> { co_await s.deleteMyAccount(); }},
        {"resetData", [](AuthService& s) -> QCoro::Task<void> { co_await s.resetMyData(); }},
    };
    return calls;
}
} // namespace

TEST_F(AuthServiceTest, MapsEachFailureToItsMessage)
{
    // Each row is one answer and the exact message it must become. The same status can differ by
    // operation: 404 is "User not found" for a location update but the general network message for
    // a profile update, and 429 has no special message when completing a profile.
    const struct {
        // Key into operations(). The method and path of the row must be those the named call
        // really uses, or the answer is registered on a route that is not asked.
        const char* operation;
        QByteArray method;
        const char* path;
        int status;
        // A numeric retryAfter ends up as a whole number after the colon: 59.6 gives 60 and 2.5
        // gives 3. The text "59" is not taken as a number, so the message stops at the colon, as
        // it does when the field is absent.
        QByteArray body;
        // Some operations pass the server's message on, and of a list they take the first entry:
        // ["first","second"] gives "first". A fixed text can take precedence, as for a 401 on
        // enable2fa, where "Nope" becomes "Invalid code". For verifyLoginTotp a 401 is split by
        // its message, ignoring case: "Login REQUEST expired" and "Challenge not found" mean the
        // challenge is over, while "Wrong code" or an empty body means a bad code.
        const char* message;
    } cases[] = {
        {"checkEmail", "POST", "/auth/check-email", 429, R"({"retryAfter":59.6})", "TOO_MANY_ATTEMPTS:60"},
        {"checkEmail", "POST", "/auth/check-email", 429, R"({"retryAfter":"59"})", "TOO_MANY_ATTEMPTS:"},
        {"checkEmail", "POST", "/auth/check-email", 500, "", "Network error checking email"},
        {"verifyOtp", "POST", "/auth/verify-otp", 429, R"({"retryAfter":2.5})", "TOO_MANY_ATTEMPTS:3"},
        {"verifyOtp", "POST", "/auth/verify-otp", 500, "", "Network error verifying OTP"},
        {"register", "POST", "/auth/register", 409, R"({"message":"taken"})", "Email already exists"},
        {"register", "POST", "/auth/register", 429, "{}", "TOO_MANY_ATTEMPTS:"},
        {"register", "POST", "/auth/register", 400, "", "Network error during registration"},
        {"login", "POST", "/auth/login", 401, R"({"message":"Unauthorized"})", "Invalid email or password"},
        {"login", "POST", "/auth/login", 429, R"({"retryAfter":30})", "TOO_MANY_ATTEMPTS:30"},
        {"login", "POST", "/auth/login", 503, "", "Network error during login"},
        {"verifyLoginTotp", "POST", "/auth/verify-login-totp", 401,
         R"({"message":["Login REQUEST expired"]})", "TOTP_CHALLENGE_EXPIRED"},
        {"verifyLoginTotp", "POST", "/auth/verify-login-totp", 401, R"({"message":"Challenge not found"})",
         "TOTP_CHALLENGE_EXPIRED"},
        {"verifyLoginTotp", "POST", "/auth/verify-login-totp", 401, R"({"message":"Wrong code"})",
         "INVALID_TOTP_CODE"},
        {"verifyLoginTotp", "POST", "/auth/verify-login-totp", 401, "", "INVALID_TOTP_CODE"},
        {"verifyLoginTotp", "POST", "/auth/verify-login-totp", 429, R"({"retryAfter":60})",
         "TOO_MANY_ATTEMPTS:60"},
        {"completeProfile", "PUT", "/auth/complete-profile", 400, "", "Invalid profile data"},
        {"completeProfile", "PUT", "/auth/complete-profile", 404, "", "User not found"},
        {"completeProfile", "PUT", "/auth/complete-profile", 429, R"({"retryAfter":60})",
         "Network error during profile completion"},
        {"forgotPassword", "POST", "/auth/forgot-password", 404, "", "User not found"},
        {"forgotPassword", "POST", "/auth/forgot-password", 429, R"({"retryAfter":5})",
         "TOO_MANY_ATTEMPTS:5"},
        {"forgotPassword", "POST", "/auth/forgot-password", 500, "", "Network error during forgot password"},
        {"verifyResetOtp", "POST", "/auth/verify-reset-otp", 401, "", "Invalid or expired OTP"},
        {"verifyResetOtp", "POST", "/auth/verify-reset-otp", 400, "", "Invalid verification request"},
        {"verifyResetOtp", "POST", "/auth/verify-reset-otp", 500, "",
         "Network error during OTP verification"},
        {"resetPassword", "POST", "/auth/reset-password", 401, "", "Invalid or expired OTP"},
        {"resetPassword", "POST", "/auth/reset-password", 400, "", "Invalid reset request"},
        {"resetPassword", "POST", "/auth/reset-password", 500, "", "Network error during password reset"},
        {"getUserById", "GET", "/auth/user/1", 404, "", "User not found"},
        {"getUserById", "GET", "/auth/user/1", 403, "", "Network error"},
        {"updateProfile", "PUT", "/auth/update-profile/1", 400, "", "Invalid profile data"},
        {"updateProfile", "PUT", "/auth/update-profile/1", 404, "", "Network error during profile update"},
        {"updateLocation", "PUT", "/auth/update-location/1", 400, "", "Invalid country or state"},
        {"updateLocation", "PUT", "/auth/update-location/1", 404, "", "User not found"},
        {"updateLocation", "PUT", "/auth/update-location/1", 500, "", "Network error during location update"},
        {"updateLanguage", "PUT", "/auth/update-language/1", 400, "", "Invalid language"},
        {"updateLanguage", "PUT", "/auth/update-language/1", 404, "", "User not found"},
        {"updateLanguage", "PUT", "/auth/update-language/1", 500, "", "Network error during language update"},
        {"setup2fa", "POST", "/auth/2fa/setup", 400, R"({"message":"Already on"})", "Already on"},
        {"setup2fa", "POST", "/auth/2fa/setup", 500, "", "Unable to start 2FA setup"},
        {"enable2fa", "POST", "/auth/2fa/enable", 401, R"({"message":"Nope"})", "Invalid code"},
        {"enable2fa", "POST", "/auth/2fa/enable", 400, R"({"message":["first","second"]})", "first"},
        {"enable2fa", "POST", "/auth/2fa/enable", 500, "", "Unable to enable 2FA"},
        {"disable2fa", "POST", "/auth/2fa/disable", 401, "", "Invalid code"},
        {"disable2fa", "POST", "/auth/2fa/disable", 500, "", "Unable to disable 2FA"},
        {"regenerate", "POST", "/auth/2fa/backup-codes/regenerate", 401, "", "Invalid code"},
        {"regenerate", "POST", "/auth/2fa/backup-codes/regenerate", 500, "",
         "Unable to regenerate backup codes"},
        {"countries", "GET", "/auth/countries", 500, "", "Network error fetching countries"},
        {"states", "GET", "/auth/states/4", 500, "", "Network error fetching states"},
        {"hearAbout", "GET", "/auth/hear-about-options", 500, "",
         "Network error fetching hear about options"},
        {"goals", "GET", "/auth/goals-options", 500, "", "Network error fetching goals options"},
        {"deleteAccount", "DELETE", "/auth/delete-my-account", 401, R"({"message":"Unauthorized"})",
         "Unauthorized"},
        {"deleteAccount", "DELETE", "/auth/delete-my-account", 500, R"({"message":"Boom"})", "Boom"},
        {"deleteAccount", "DELETE", "/auth/delete-my-account", 500, "",
         "Network error during account deletion"},
        {"resetData", "DELETE", "/auth/reset-my-data", 503, "", "Network error during data reset"},
    };
    for (const auto& c : cases) {
        // Names the row in a failure report, since all rows fail on the same source lines.
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.status) + " " + c.body.toStdString());
        // Several rows share a route, so this registration has to override the one left by the
        // previous row.
        api.on(c.method, QString::fromLatin1(c.path), HttpPeer::json(c.status, c.body));
        const auto error = failureOf<AppException>(operations().value(c.operation)(*service));
        // A row without an AppException ends the whole test here, because the message below could
        // not be read. A wrong message only marks the failure, and the remaining rows still run.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message(), QString::fromLatin1(c.message));
    }
}

TEST_F(AuthServiceTest, ANetworkFailureGivesTheOperationsMessage)
{
    int closedPort;
    {
        // The peer lives only long enough to be given a port. Once the block ends nothing listens
        // there, so a connection to that port fails without any HTTP answer.
        HttpPeer gone;
        closedPort = gone.port();
    }
    auto client = std::make_shared<HttpClient>();
    AuthService offline(client, QStringLiteral("http://127.0.0.1:%1").arg(closedPort));

    const auto login = failureOf<AppException>(offline.loginWithPasswordAndSendOtp("a@b.c", "fr", "pw"));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->message(), "Network error during login");
    // Unlike sign-in, the second-factor check does not wrap a connection failure in a message of
    // its own; the client's HttpError comes through with its kind.
    const auto totp = failureOf<HttpError>(offline.verifyLoginTotp("ch", "123456"));
    ASSERT_TRUE(totp);
    EXPECT_EQ(totp->kind(), HttpError::Kind::Connection);
    // The status query reports the failure inside its record instead of throwing, with two-factor
    // off and zero codes left. This needs the token stored by SetUp, since without one the same
    // call throws.
    const TwoFactorStatus status = runTask(offline.getTwoFactorStatus());
    EXPECT_TRUE(status.isFailed());
    EXPECT_FALSE(status.enabled());
    EXPECT_EQ(status.remainingBackupCodes(), 0);
}

TEST_F(AuthServiceTest, ASecondFactorFailureOtherThan401IsTheClientsErrorUnchanged)
{
    // The word "challenge" leads to TOTP_CHALLENGE_EXPIRED under a 401. Under a 500 the text must
    // not be interpreted, and the status stays readable on the error.
    api.on("POST", "/auth/verify-login-totp", HttpPeer::json(500, R"({"message":"challenge"})"));

    const auto error = failureOf<HttpError>(service->verifyLoginTotp("ch", "123456"));

    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), HttpError::Kind::BadResponse);
    EXPECT_EQ(error->statusCode(), 500);
}

TEST_F(AuthServiceTest, SignInGivesTheUserOrOnlyTheChallenge)
{
    api.on("POST", "/auth/login", HttpPeer::json(200, R"({"requiresTotp":true,"challengeToken":"ch-1"})"));
    // The spaces around the password are deliberate: it must be sent exactly as typed, since
    // trimming would change the secret.
    const LoginResult challenge = runTask(service->loginWithPasswordAndSendOtp("a@b.c", "en", " pw "));
    EXPECT_EQ(challenge.challengeToken(), QStringLiteral("ch-1"));
    EXPECT_FALSE(challenge.user());
    EXPECT_EQ(sentJson(), QJsonObject({{"mail", "a@b.c"}, {"password", " pw "}, {"language", "en"}}));

    QJsonObject user = QJsonDocument::fromJson(kUserJson).object();
    // Only a JSON true asks for the second factor. The text "true" does not, so this answer is
    // read as a user, together with the access token beside it.
    user.insert("requiresTotp", "true");
    user.insert("accessToken", "new-token");
    api.on("POST", "/auth/login", HttpPeer::json(200, QJsonDocument(user).toJson()));
    const LoginResult signedIn = runTask(service->loginWithPasswordAndSendOtp("a@b.c", "en", "pw"));
    ASSERT_TRUE(signedIn.user());
    EXPECT_EQ(signedIn.user()->accessToken, QStringLiteral("new-token"));
    EXPECT_FALSE(signedIn.challengeToken());

    // A challenge without its token could not be continued, so the answer is refused as malformed
    // instead of giving an empty result.
    api.on("POST", "/auth/login", HttpPeer::json(200, R"({"requiresTotp":true})"));
    EXPECT_TRUE(failureOf<JsonFormatError>(service->loginWithPasswordAndSendOtp("a@b.c", "en", "pw")));
}

TEST_F(AuthServiceTest, SignUpChecksTurnRefusalsIntoAnswers)
{
    // A 409 is an answer to the question asked, not a failure: the address exists. The body
    // carries no message, so the service supplies its own. Statuses 429 and 500 on this route
    // still throw, as the failure table shows.
    api.on("POST", "/auth/check-email", HttpPeer::json(409, "{}"));
    const CheckEmailResponse taken = runTask(service->checkEmail("a@b.c", "fr"));
    EXPECT_TRUE(taken.exists);
    EXPECT_EQ(taken.message, "Email already exists");
    EXPECT_EQ(sentJson(), QJsonObject({{"mail", "a@b.c"}, {"language", "fr"}}));

    // A refused code likewise becomes valid == false. The server's message is kept when there is
    // one; the 401 below has an empty body and gets the default text.
    api.on("POST", "/auth/verify-otp", HttpPeer::json(400, R"({"message":"Code expired"})"));
    const VerifyOtpResponse expired = runTask(service->verifyOtp("a@b.c", "123456"));
    EXPECT_FALSE(expired.valid);
    EXPECT_EQ(expired.message, "Code expired");
    api.on("POST", "/auth/verify-otp", HttpPeer::json(401, ""));
    EXPECT_EQ(runTask(service->verifyOtp("a@b.c", "123456")).message, "Invalid or expired OTP");
    api.on("POST", "/auth/verify-otp", HttpPeer::json(200, R"({"valid":true,"message":"ok"})"));
    EXPECT_TRUE(runTask(service->verifyOtp("a@b.c", "123456")).valid);
}

TEST_F(AuthServiceTest, ProfileBodiesFollowTheServersRules)
{
    api.on("PUT", "/auth/update-profile/9", HttpPeer::json(200, kUserJson));
    // 23:30 on 31 December in Los Angeles is 07:30 UTC on 1 January 1991. The birthday is a
    // calendar date, so it must go out as midnight UTC of 31 December, with no conversion that
    // would move it to the next day.
    const QDateTime lateEvening(QDate(1990, 12, 31), QTime(23, 30), QTimeZone("America/Los_Angeles"));
    // The two names are treated differently. The first name keeps its spaces, while a last name of
    // spaces only becomes null, and the next call shows " Rabe " trimmed to "Rabe".
    runTask(service->updateProfile(9, " Aina ", "   ", lateEvening.date()));
    EXPECT_EQ(sentJson(), QJsonObject({{"firstName", " Aina "},
                                       {"lastName", QJsonValue::Null},
                                       {"dateOfBirth", "1990-12-31T00:00:00.000Z"}}));
    runTask(service->updateProfile(9, "Aina", " Rabe ", std::nullopt));
    EXPECT_EQ(sentJson().value("lastName"), "Rabe");
    // isNull() is false for a key that is absent, so this also proves that a missing date is sent
    // as an explicit null.
    EXPECT_TRUE(sentJson().value("dateOfBirth").isNull());

    api.on("PUT", "/auth/update-location/9", HttpPeer::json(200, kUserJson));
    runTask(service->updateLocation(9, std::nullopt, std::nullopt));
    // Compared as raw bytes because sentJson() would give the same empty object for an empty body.
    // With nothing to change, a JSON object is still sent.
    EXPECT_EQ(api.lastRequest().body, "{}");
    EXPECT_EQ(api.lastRequest().header("Content-Type"), "application/json");
    // A location part without a value is left out altogether, unlike the profile fields, which are
    // sent as null.
    runTask(service->updateLocation(9, 1, std::nullopt));
    EXPECT_EQ(sentJson(), QJsonObject({{"country", 1}}));
}

TEST_F(AuthServiceTest, UploadsTheAvatarAsOneFilePart)
{
    api.on("POST", "/auth/upload-avatar/9", HttpPeer::json(201, kUserJson));
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("crop.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG-bytes");
    // Closing flushes the buffered bytes; the upload opens the file by its path and would
    // otherwise find it incomplete.
    file.close();

    runTask(service->uploadAvatar(9, file.fileName()));

    const HttpPeer::Request sent = api.lastRequest();
    ASSERT_EQ(sent.files.size(), 1);
    EXPECT_EQ(sent.files[0].name, "avatar");
    // The part has its own file name and a generic content type, although the local file is
    // crop.png. The byte 0x89 is not valid UTF-8 on its own, so the content check below also shows
    // that the bytes are not passed through text.
    EXPECT_EQ(sent.files[0].fileName, "avatar.jpg");
    EXPECT_EQ(sent.files[0].contentType, "application/octet-stream");
    EXPECT_EQ(sent.files[0].content, "\x89PNG-bytes");
    EXPECT_EQ(sent.header("Authorization"), "Bearer tok-1");
    // An unreadable local file is not a transport error and must not show up as an HttpError.
    EXPECT_FALSE(failureOf<HttpError>(service->uploadAvatar(9, dir.filePath("missing.jpg"))));
}

TEST_F(AuthServiceTest, AccountCallsNeedAStoredTokenAndSendItThemselves)
{
    platform->secureStorage->values.remove("access_token");
    // Without a token the platform update ends quietly, while the operations in the loop fail with
    // a message. The empty request list checked below covers both: the token is looked up before
    // anything is sent.
    runTask(service->updatePlatform());
    for (const char* operation : {"deleteAccount", "resetData", "setup2fa", "enable2fa"}) {
        const auto error = failureOf<AppException>(operations().value(operation)(*service));
        ASSERT_TRUE(error) << operation;
        EXPECT_EQ(error->message(), "Missing access token");
    }
    // A missing token is thrown here and not folded into a failed status record, as connection and
    // server failures are.
    EXPECT_TRUE(failureOf<AppException>(service->getTwoFactorStatus()));
    EXPECT_TRUE(api.requests().isEmpty());

    // The service already exists when this token is stored, so the "tok-2" header below proves
    // that the token is read for each call and not kept from construction.
    platform->secureStorage->values.insert("access_token", "tok-2");
    // A server failure of the platform update must not reach the caller; runTask is expected to
    // return normally.
    api.on("PUT", "/auth/update-platform", HttpPeer::json(500, ""));
    runTask(service->updatePlatform());
    EXPECT_EQ(sentJson(), QJsonObject({{"platform", "macos"}}));
    EXPECT_EQ(api.lastRequest().header("Authorization"), "Bearer tok-2");
}

TEST_F(AuthServiceTest, DeletionFallsBackToPostOnAnOlderServer)
{
    // The POST follows a DELETE answered with 404 or 405, and also a 500 or 400 whose message says
    // that the route is missing, such as "Cannot DELETE /x". A 401 is a real refusal and a 204 is
    // success, so neither is followed by a second request.
    const struct {
        const char* operation;
        const char* path;
        int deleteStatus;
        QByteArray deleteBody;
        int postStatus; // 0: no POST expected
        QByteArray postBody;
        // When the POST fails as well, its outcome decides the text: resetData reports that the
        // endpoint is not deployed, and deleteAccount passes on the POST's own "Still missing".
        const char* message; // empty: success
    } cases[] = {
        {"resetData", "/auth/reset-my-data", 404, "", 200, "{}", ""},
        {"resetData", "/auth/reset-my-data", 405, "", 500, "", "Backend reset endpoint not deployed"},
        {"deleteAccount", "/auth/delete-my-account", 500, R"({"message":"Cannot DELETE /x"})", 204, "", ""},
        {"deleteAccount", "/auth/delete-my-account", 400, R"({"message":"no route /auth/delete-my-account"})",
         404, R"({"message":"Still missing"})", "Still missing"},
        {"deleteAccount", "/auth/delete-my-account", 401, R"({"message":"Unauthorized"})", 0, "",
         "Unauthorized"},
        {"deleteAccount", "/auth/delete-my-account", 204, "", 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.deleteStatus));
        // Drops the previous row's requests, so that sentRoutes() lists this row's alone.
        api.clearRequests();
        const QString path = QString::fromLatin1(c.path);
        api.on("DELETE", path, HttpPeer::json(c.deleteStatus, c.deleteBody));
        // A POST is answered even in rows that expect none. The 599 makes an unwanted one fail,
        // and the route comparison below names it.
        api.on("POST", path, HttpPeer::json(c.postStatus ? c.postStatus : 599, c.postBody));
        const auto error = failureOf<AppException>(operations().value(c.operation)(*service));
        // No failure gives a null QString, which compares equal to the empty message of the
        // success rows.
        EXPECT_EQ(error ? error->message() : QString(), QString::fromLatin1(c.message));
        QStringList expected{QStringLiteral("DELETE ") + path};
        if (c.postStatus)
            expected.append(QStringLiteral("POST ") + path);
        EXPECT_EQ(sentRoutes(), expected);
        // The last request is the POST wherever there is one, so the fallback must carry the token
        // too.
        EXPECT_EQ(api.lastRequest().header("Authorization"), "Bearer tok-1");
    }
}

TEST_F(AuthServiceTest, TwoFactorCallsGiveTheirRecords)
{
    api.on("GET", "/auth/2fa/status", HttpPeer::json(200, R"({"enabled":true,"remainingBackupCodes":4})"));
    const TwoFactorStatus status = runTask(service->getTwoFactorStatus());
    EXPECT_TRUE(status.enabled());
    EXPECT_EQ(status.remainingBackupCodes(), 4);
    // A server error gives a failed record, just as a lost connection does, so callers check
    // isFailed() and need not catch it.
    api.on("GET", "/auth/2fa/status", HttpPeer::json(503, ""));
    EXPECT_TRUE(runTask(service->getTwoFactorStatus()).isFailed());

    api.on("POST", "/auth/2fa/enable", HttpPeer::json(200, R"({"backupCodes":["A-1","B-2"]})"));
    EXPECT_EQ(runTask(service->enableTwoFactor("123456", "SECRET")), QStringList({"A-1", "B-2"}));
    EXPECT_EQ(sentJson(), QJsonObject({{"secret", "SECRET"}, {"code", "123456"}}));
    // One string in place of the list is refused, not taken as a list of one code.
    api.on("POST", "/auth/2fa/backup-codes/regenerate", HttpPeer::json(200, R"({"backupCodes":"A-1"})"));
    EXPECT_TRUE(failureOf<JsonFormatError>(service->regenerateBackupCodes("123456")));
}

TEST_F(AuthServiceTest, ReferenceListsKeepTheServersOrderAndRefuseAnythingElse)
{
    api.on(
        "GET", "/auth/countries",
        HttpPeer::json(
            200, R"([{"id":2,"name":"France","code":"FR","dateCreation":"2025-01-01T00:00:00Z","status":"a"},
                                   {"id":1,"name":"Madagascar","code":"MG","dateCreation":"2025-01-01T00:00:00Z","status":"a"}])"));
    const QList<Country> countries = runTask(service->getCountries());
    // Stops before the indexing below if the list is shorter. France has id 2 and comes first, so
    // sorting by id would be noticed.
    ASSERT_EQ(countries.size(), 2);
    EXPECT_EQ(countries[0].code, "FR");
    EXPECT_EQ(countries[1].name, "Madagascar");

    // An empty array is a valid answer with no options, whereas the object wrapping an empty list
    // below is refused.
    api.on("GET", "/auth/goals-options", HttpPeer::json(200, "[]"));
    EXPECT_TRUE(runTask(service->getGoalsOptions()).isEmpty());
    api.on("GET", "/auth/hear-about-options", HttpPeer::json(200, R"({"items":[]})"));
    EXPECT_TRUE(failureOf<JsonFormatError>(service->getHearAboutOptions()));
    // Elements that do not read are left out; a list of which none reads is refused.
    api.on("GET", "/auth/hear-about-options",
           HttpPeer::json(200, R"([1, {"id":1}, {"id":2,"value":{"fr":"Amis","en":"Friends"},)"
                               R"("dateCreation":"2025-01-01T00:00:00Z","status":"a"}])"));
    // Of the three elements, the number and the object with only an id are dropped, which leaves
    // the one with id 2.
    const QList<HearAbout> options = runTask(service->getHearAboutOptions());
    ASSERT_EQ(options.size(), 1);
    EXPECT_EQ(options[0].id, 2);
    // Both elements are unreadable. Returning an empty list would make this look like the valid
    // "[]" answer, so it fails instead.
    api.on("GET", "/auth/hear-about-options", HttpPeer::json(200, R"([1, {"id":1}])"));
    EXPECT_TRUE(failureOf<JsonFormatError>(service->getHearAboutOptions()));
}
