/*
 * Sends the account requests to the server and turns the answers into models. Each call follows
 * one path: build the body, await the client, check that the answer has the expected JSON shape,
 * and parse it. HTTP errors are mostly translated into AppException texts, some of them fixed
 * codes such as TOTP_CHALLENGE_EXPIRED, while a wrongly shaped answer raises JsonFormatError.
 * Calls that need the session take the stored access token through bearerHeaders, and the two
 * destructive ones share deleteOrPost with its second route.
 */
#include "core/services/auth_service.h"

#include "core/models/check_email_request.h"
#include "core/models/json_list.h"
#include "core/models/json_reader.h"
#include "core/models/verify_otp_request.h"
#include "core/network/device_headers.h"
#include "core/network/http_client.h"
#include "core/network/http_error.h"
#include "core/services/auth_storage_service.h"

#include <QJsonArray>
#include <cmath>

namespace {
const QString kMissingToken = QStringLiteral("Missing access token");

// Throws "TOO_MANY_ATTEMPTS:" with the wait in seconds (rounded, nothing when
// the answer gives no number) for a 429 answer.
void throwIfTooManyAttempts(const HttpError& error)
{
    // Any other status returns normally, so a handler can call this first and then go on with its
    // own cases.
    if (error.statusCode() != 429)
        return;
    QString wait;
    // Qt gives an empty object for a body that is not one, and an undefined value for a missing
    // key, so this chain needs no checks in between.
    const QJsonValue retryAfter = error.body().toObject().value(QLatin1String("retryAfter"));
    // A number 29.6 gives "TOO_MANY_ATTEMPTS:30"; a text "30" is not a JSON number and leaves
    // nothing after the colon.
    if (retryAfter.isDouble())
        wait = QString::number(std::round(retryAfter.toDouble()), 'f', 0);
    throw AppException(QStringLiteral("TOO_MANY_ATTEMPTS:") + wait);
}

// The answer's "message": a text, or the first element of a non-empty list.
std::optional<QString> serverMessage(const HttpError& error)
{
    const QJsonValue message = error.body().toObject().value(QLatin1String("message"));
    if (message.isString())
        return message.toString();
    // Only the first of several messages is used. An empty list counts as no message, so the
    // caller's fallback applies.
    if (message.isArray() && !message.toArray().isEmpty())
        return Json::toText(message.toArray().first());
    return std::nullopt;
}

// Stricter than serverMessage: a list is ignored here, and the caller's own text is used instead.
std::optional<QString> textMessage(const HttpError& error)
{
    const QJsonValue message = error.body().toObject().value(QLatin1String("message"));
    return message.isString() ? std::optional<QString>(message.toString()) : std::nullopt;
}

// The record name serves only the error text, so that a failure tells which model was being read.
QJsonObject answerObject(const HttpResponse& response, const char* record)
{
    const QJsonValue data = response.data();
    if (!data.isObject())
        throw JsonFormatError(std::string(record) + ": the answer is not a JSON object");
    return data.toObject();
}

QStringList backupCodes(const HttpResponse& response)
{
    const JsonReader reader(answerObject(response, "BackupCodes"), "BackupCodes");
    const QJsonValue codes = reader.first({"backupCodes"});
    if (!codes.isArray())
        reader.fail({"backupCodes"}, "is not a list");
    QStringList list;
    for (const QJsonValue& code : codes.toArray()) {
        // One entry of the wrong type makes the whole answer invalid; leaving it out would hand
        // the user an incomplete set without a sign of it.
        if (!code.isString())
            reader.fail({"backupCodes"}, "holds a code that is not a text");
        list.append(code.toString());
    }
    return list;
}

// The calendar day as it stands, at midnight UTC.
QString utcMidnight(const QDate& day)
{
    // Taking the day as UTC keeps its date: 17 May stays 17 May. Local midnight in a zone two
    // hours ahead would turn into 16 May, 22:00 UTC.
    return Json::utcIsoText(QDateTime(day, QTime(0, 0), Qt::UTC));
}
} // namespace

// Each request goes through this client without a null check, so it must not be empty.
AuthService::AuthService(std::shared_ptr<HttpClient> client, QString baseUrl)
    : m_client(std::move(client)), m_baseUrl(std::move(baseUrl))
{
}

QCoro::Task<CheckEmailResponse> AuthService::checkEmail(QString email, QString language)
{
    const QJsonObject body = CheckEmailRequest{email, language}.toJson();
    try {
        const HttpResponse response = co_await m_client->post(url(QStringLiteral("/auth/check-email")), body);
        co_return CheckEmailResponse::fromJson(answerObject(response, "CheckEmailResponse"));
    } catch (const HttpError& error) {
        throwIfTooManyAttempts(error);
        // A 409 is a regular outcome here, not an error: the caller gets a response with the flag
        // set and the server's text. Registration treats the same status as an exception.
        if (error.statusCode() == 409)
            co_return CheckEmailResponse{true,
                                         textMessage(error).value_or(QStringLiteral("Email already exists"))};
        throw AppException(QStringLiteral("Network error checking email"));
    }
}

QCoro::Task<VerifyOtpResponse> AuthService::verifyOtp(QString email, QString code)
{
    const QJsonObject body = VerifyOtpRequest{email, code}.toJson();
    try {
        const HttpResponse response = co_await m_client->post(url(QStringLiteral("/auth/verify-otp")), body);
        co_return VerifyOtpResponse::fromJson(answerObject(response, "VerifyOtpResponse"));
    } catch (const HttpError& error) {
        throwIfTooManyAttempts(error);
        // A wrong or expired code comes back as an unsuccessful response, so callers must look at
        // the result and not rely on an exception alone.
        if (error.statusCode() == 400 || error.statusCode() == 401)
            co_return VerifyOtpResponse{
                false, textMessage(error).value_or(QStringLiteral("Invalid or expired OTP"))};
        throw AppException(QStringLiteral("Network error verifying OTP"));
    }
}

QCoro::Task<User> AuthService::registerUserWithPayload(QJsonObject payload)
{
    try {
        const HttpResponse response = co_await m_client->post(url(QStringLiteral("/auth/register")), payload);
        co_return User::fromJson(answerObject(response, "User"));
    } catch (const HttpError& error) {
        // Checked first, so a 429 reaches the caller with its waiting time and not as the general
        // network text.
        throwIfTooManyAttempts(error);
        if (error.statusCode() == 409)
            throw AppException(QStringLiteral("Email already exists"));
        throw AppException(QStringLiteral("Network error during registration"));
    }
}

// Signs in with the password and has two good outcomes: a finished sign-in with the user, or a
// challenge whose token must be passed to verifyLoginTotp with the second code.
QCoro::Task<LoginResult> AuthService::loginWithPasswordAndSendOtp(QString email, QString language,
                                                                  QString password)
{
    const QJsonObject body{{"mail", email}, {"password", password}, {"language", language}};
    try {
        const HttpResponse response = co_await m_client->post(url(QStringLiteral("/auth/login")), body);
        const QJsonObject answer = answerObject(response, "LoginResult");
        // Only a JSON true asks for the second factor.
        if (answer.value(QLatin1String("requiresTotp")) == QJsonValue(true))
            co_return LoginResult::challenge(
                JsonReader(answer, "LoginResult").requireString({"challengeToken"}));
        co_return LoginResult::signedIn(User::fromJson(answer));
    } catch (const HttpError& error) {
        throwIfTooManyAttempts(error);
        if (error.statusCode() == 401)
            throw AppException(QStringLiteral("Invalid email or password"));
        throw AppException(QStringLiteral("Network error during login"));
    }
}

// Second step of a sign-in that loginWithPasswordAndSendOtp answered with a challenge. The token
// ties the code to that first step.
QCoro::Task<User> AuthService::verifyLoginTotp(QString challengeToken, QString code)
{
    const QJsonObject body{{"challengeToken", challengeToken}, {"code", code}};
    try {
        const HttpResponse response =
            co_await m_client->post(url(QStringLiteral("/auth/verify-login-totp")), body);
        co_return User::fromJson(answerObject(response, "User"));
    } catch (const HttpError& error) {
        throwIfTooManyAttempts(error);
        // Any status but 401 passes on as the original HttpError, unlike in the other sign-in
        // calls, so callers must be ready for both exception types.
        if (error.statusCode() != 401)
            throw;
        // The server uses 401 for two cases, and only its wording tells them apart. "Login request
        // expired" gives TOTP_CHALLENGE_EXPIRED, after which the password step has to be repeated.
        // A missing message becomes an empty text and gives INVALID_TOTP_CODE, where another code
        // can be tried.
        const QString message = serverMessage(error).value_or(QString()).toLower();
        if (message.contains(u"challenge") || message.contains(u"login request"))
            throw AppException(QStringLiteral("TOTP_CHALLENGE_EXPIRED"));
        throw AppException(QStringLiteral("INVALID_TOTP_CODE"));
    }
}

// The profile is sent as the caller built it; what the server refuses comes back as a 400. The
// returned user is the server's version and not an echo of the input.
QCoro::Task<User> AuthService::completeProfile(QJsonObject profile)
{
    try {
        const HttpResponse response =
            co_await m_client->put(url(QStringLiteral("/auth/complete-profile")), profile);
        co_return User::fromJson(answerObject(response, "User"));
    } catch (const HttpError& error) {
        if (error.statusCode() == 400)
            throw AppException(QStringLiteral("Invalid profile data"));
        if (error.statusCode() == 404)
            throw AppException(QStringLiteral("User not found"));
        throw AppException(QStringLiteral("Network error during profile completion"));
    }
}

QCoro::Task<void> AuthService::forgotPasswordAndSendOtp(QString email, QString language)
{
    const QJsonObject body{{"mail", email}, {"language", language}};
    try {
        // Only success matters here; the body of the answer is not read.
        co_await m_client->post(url(QStringLiteral("/auth/forgot-password")), body);
    } catch (const HttpError& error) {
        throwIfTooManyAttempts(error);
        if (error.statusCode() == 404)
            throw AppException(QStringLiteral("User not found"));
        throw AppException(QStringLiteral("Network error during forgot password"));
    }
}

// Unlike verifyOtp, this reports a wrong code by an exception; returning normally means that the
// server accepted it.
QCoro::Task<void> AuthService::verifyResetOtp(QString email, QString code)
{
    const QJsonObject body{{"mail", email}, {"code", code}};
    try {
        co_await m_client->post(url(QStringLiteral("/auth/verify-reset-otp")), body);
    } catch (const HttpError& error) {
        throwIfTooManyAttempts(error);
        if (error.statusCode() == 401)
            throw AppException(QStringLiteral("Invalid or expired OTP"));
        if (error.statusCode() == 400)
            throw AppException(QStringLiteral("Invalid verification request"));
        throw AppException(QStringLiteral("Network error during OTP verification"));
    }
}

QCoro::Task<void> AuthService::resetPasswordWithOtp(QString email, QString code, QString newPassword)
{
    // The code is sent again with the new password, because nothing is kept here from
    // verifyResetOtp.
    const QJsonObject body{{"mail", email}, {"code", code}, {"newPassword", newPassword}};
    try {
        co_await m_client->post(url(QStringLiteral("/auth/reset-password")), body);
    } catch (const HttpError& error) {
        throwIfTooManyAttempts(error);
        // A code accepted a moment ago can still be refused here, so callers need to handle this
        // text at this step too.
        if (error.statusCode() == 401)
            throw AppException(QStringLiteral("Invalid or expired OTP"));
        if (error.statusCode() == 400)
            throw AppException(QStringLiteral("Invalid reset request"));
        throw AppException(QStringLiteral("Network error during password reset"));
    }
}

QCoro::Task<User> AuthService::getUserById(qint64 userId)
{
    try {
        const HttpResponse response =
            co_await m_client->get(url(QStringLiteral("/auth/user/%1").arg(userId)));
        co_return User::fromJson(answerObject(response, "User"));
    } catch (const HttpError& error) {
        if (error.statusCode() == 404)
            throw AppException(QStringLiteral("User not found"));
        throw AppException(QStringLiteral("Network error"));
    }
}

QCoro::Task<User> AuthService::updateProfile(qint64 userId, QString firstName, QString lastName,
                                             std::optional<QDate> dateOfBirth)
{
    // A last name of blanks only becomes null, and " Smith " becomes "Smith". The first name is
    // sent as given.
    const QString trimmed = lastName.trimmed();
    // Absent values are sent as explicit nulls and not left out, so the request always carries all
    // three fields.
    const QJsonObject body{
        {"firstName", firstName},
        {"lastName", trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed)},
        {"dateOfBirth", dateOfBirth ? QJsonValue(utcMidnight(*dateOfBirth)) : QJsonValue(QJsonValue::Null)},
    };
    try {
        const HttpResponse response =
            co_await m_client->put(url(QStringLiteral("/auth/update-profile/%1").arg(userId)), body);
        co_return User::fromJson(answerObject(response, "User"));
    } catch (const HttpError& error) {
        if (error.statusCode() == 400)
            throw AppException(QStringLiteral("Invalid profile data"));
        throw AppException(QStringLiteral("Network error during profile update"));
    }
}

QCoro::Task<User> AuthService::updateLocation(qint64 userId, std::optional<qint64> countryId,
                                              std::optional<qint64> regionId)
{
    // Here an absent value is left out of the body, in contrast to updateProfile. With only a
    // country of 7 the body is {"country": 7}; with neither value an empty object is still sent.
    QJsonObject body;
    if (countryId)
        body.insert(QStringLiteral("country"), *countryId);
    if (regionId)
        body.insert(QStringLiteral("stateLive"), *regionId);
    try {
        const HttpResponse response =
            co_await m_client->put(url(QStringLiteral("/auth/update-location/%1").arg(userId)), body);
        co_return User::fromJson(answerObject(response, "User"));
    } catch (const HttpError& error) {
        if (error.statusCode() == 400)
            throw AppException(QStringLiteral("Invalid country or state"));
        if (error.statusCode() == 404)
            throw AppException(QStringLiteral("User not found"));
        throw AppException(QStringLiteral("Network error during location update"));
    }
}

// Returns the user as the server has it after the change, so the caller can replace the one it
// holds.
QCoro::Task<User> AuthService::updatePreferredLanguage(qint64 userId, QString language)
{
    const QJsonObject body{{"language", language}};
    try {
        const HttpResponse response =
            co_await m_client->put(url(QStringLiteral("/auth/update-language/%1").arg(userId)), body);
        co_return User::fromJson(answerObject(response, "User"));
    } catch (const HttpError& error) {
        if (error.statusCode() == 400)
            throw AppException(QStringLiteral("Invalid language"));
        if (error.statusCode() == 404)
            throw AppException(QStringLiteral("User not found"));
        throw AppException(QStringLiteral("Network error during language update"));
    }
}

QCoro::Task<User> AuthService::uploadAvatar(qint64 userId, QString imagePath)
{
    MultipartForm form;
    // The form's file name and type are fixed whatever the picture is, so the server cannot tell
    // the format from them; a refused one comes back as a 400.
    form.addFile(QStringLiteral("avatar"), QStringLiteral("avatar.jpg"), "application/octet-stream",
                 imagePath);
    // Put together by hand and passed to send, because the body is a multipart form and not JSON.
    HttpRequest request;
    request.method = "POST";
    request.path = url(QStringLiteral("/auth/upload-avatar/%1").arg(userId));
    request.headers.set("Content-Type", "multipart/form-data");
    request.multipart = form;
    try {
        // The request is moved into the call and must not be used after this line.
        const HttpResponse response = co_await m_client->send(std::move(request));
        co_return User::fromJson(answerObject(response, "User"));
    } catch (const HttpError& error) {
        if (error.statusCode() == 400)
            throw AppException(QStringLiteral("Invalid file format or size"));
        if (error.statusCode() == 404)
            throw AppException(QStringLiteral("User not found"));
        throw AppException(QStringLiteral("Network error during avatar upload"));
    }
}

QCoro::Task<void> AuthService::updatePlatform()
{
    // The temporary service lives until the end of the full expression, and so through the await.
    const std::optional<QString> token = co_await AuthStorageService().getAccessToken();
    // Without a session there is nothing to report. This returns quietly, whereas bearerHeaders
    // throws in the same situation.
    if (!token || token->isEmpty())
        co_return;
    const QJsonObject body{{"platform", QString::fromLatin1(DeviceHeaders::kDeviceOs)}};
    const HttpHeaders headers{{"Authorization", "Bearer " + token->toUtf8()}};
    try {
        co_await m_client->put(url(QStringLiteral("/auth/update-platform")), body, headers);
    } catch (const HttpError&) {
        // The marker is informative; the server learns it again next time.
    }
}

QCoro::Task<void> AuthService::deleteMyAccount()
{
    // Not a coroutine itself: it hands on the task of deleteOrPost, which takes its texts by value
    // and so keeps them after this function has returned. The service object has to outlive that
    // task.
    return deleteOrPost(QStringLiteral("/auth/delete-my-account"),
                        QStringLiteral("Network error during account deletion"),
                        QStringLiteral("Backend account deletion endpoint not deployed"));
}

QCoro::Task<void> AuthService::resetMyData()
{
    // Takes the same path as deleteMyAccount, including the second try as a POST.
    return deleteOrPost(QStringLiteral("/auth/reset-my-data"),
                        QStringLiteral("Network error during data reset"),
                        QStringLiteral("Backend reset endpoint not deployed"));
}

// A server that predates the DELETE route answers 404, 405 or "Cannot DELETE":
// the same request is then sent as a POST.
QCoro::Task<void> AuthService::deleteOrPost(QString path, QString networkFallback,
                                            QString notDeployedFallback)
{
    // Fetched once for both requests. A missing token throws here, before anything is sent.
    const HttpHeaders headers = co_await bearerHeaders();
    // The error is copied out because a catch handler cannot contain co_await, and the POST below
    // has to be awaited.
    std::optional<HttpError> failure;
    try {
        co_await m_client->del(url(path), headers);
        co_return;
    } catch (const HttpError& error) {
        failure = error;
    }
    // Gives an empty text for a missing or null message, which the tests below use as the sign to
    // take a fallback.
    const auto messageOf = [](const HttpError& error) {
        const QJsonValue message = error.body().toObject().value(QLatin1String("message"));
        return message.isUndefined() || message.isNull() ? QString() : Json::toText(message);
    };
    const QString message = messageOf(*failure);
    const std::optional<int> status = failure->statusCode();
    // The message counts as well as the status: "Cannot DELETE /auth/reset-my-data" leads to the
    // POST under any status. So does any message that names the path, even with a 401, since this
    // test comes before the one for 401.
    if (status == 404 || status == 405 || message.contains(u"Cannot DELETE") || message.contains(path)) {
        try {
            co_await m_client->post(url(path), QJsonValue::Null, headers);
            co_return;
        } catch (const HttpError& error) {
            // The status of the second failure is not examined: the server's message is used if
            // there is one, else the text saying that the endpoint is not deployed. The error of
            // the DELETE is dropped.
            const QString postMessage = messageOf(error);
            throw AppException(postMessage.isEmpty() ? notDeployedFallback : postMessage);
        }
    }
    // Reached only when the answer did not point to a missing route. The server's message for a
    // 401 is replaced by a fixed text.
    if (status == 401)
        throw AppException(QStringLiteral("Unauthorized"));
    throw AppException(message.isEmpty() ? networkFallback : message);
}

QCoro::Task<HttpHeaders> AuthService::bearerHeaders() const
{
    const std::optional<QString> token = co_await AuthStorageService().getAccessToken();
    // An empty token is treated like an absent one, so no request goes out with a bare "Bearer ".
    if (!token || token->isEmpty())
        throw AppException(kMissingToken);
    co_return HttpHeaders{{"Authorization", "Bearer " + token->toUtf8()}};
}

QCoro::Task<TwoFactorStatus> AuthService::getTwoFactorStatus()
{
    // Outside the try block: a missing token is thrown to the caller, while an HTTP error becomes
    // part of the returned status.
    const HttpHeaders headers = co_await bearerHeaders();
    try {
        const HttpResponse response =
            co_await m_client->get(url(QStringLiteral("/auth/2fa/status")), headers);
        co_return TwoFactorStatus::fromJson(answerObject(response, "TwoFactorStatus"));
    } catch (const HttpError&) {
        // The exception is stored in the result, so a caller can tell a failed query from
        // two-factor being off. It must be taken inside the handler, where it is still the current
        // one.
        co_return TwoFactorStatus::failed(std::current_exception());
    }
}

// Starts the setup only. The secret and a code made from it go back through enableTwoFactor, which
// completes it.
QCoro::Task<TwoFactorSetup> AuthService::setupTwoFactor()
{
    const HttpHeaders headers = co_await bearerHeaders();
    try {
        const HttpResponse response =
            co_await m_client->post(url(QStringLiteral("/auth/2fa/setup")), QJsonValue::Null, headers);
        co_return TwoFactorSetup::fromJson(answerObject(response, "TwoFactorSetup"));
    } catch (const HttpError& error) {
        // The server's own message comes first, the first one if it sends a list; the fixed text
        // stands in when there is none.
        throw AppException(serverMessage(error).value_or(QStringLiteral("Unable to start 2FA setup")));
    }
}

QCoro::Task<QStringList> AuthService::enableTwoFactor(QString code, QString secret)
{
    const HttpHeaders headers = co_await bearerHeaders();
    // The secret is sent along with the code, so the caller has to keep it between the two steps.
    const QJsonObject body{{"secret", secret}, {"code", code}};
    try {
        const HttpResponse response =
            co_await m_client->post(url(QStringLiteral("/auth/2fa/enable")), body, headers);
        // An answer without a proper list of codes raises an error although the server has
        // accepted the request by then.
        co_return backupCodes(response);
    } catch (const HttpError& error) {
        if (error.statusCode() == 401)
            throw AppException(QStringLiteral("Invalid code"));
        throw AppException(serverMessage(error).value_or(QStringLiteral("Unable to enable 2FA")));
    }
}

QCoro::Task<void> AuthService::disableTwoFactor(QString code)
{
    // The token alone is not enough to switch the second factor off; a code goes with it, and a
    // wrong one comes back as a 401.
    const HttpHeaders headers = co_await bearerHeaders();
    const QJsonObject body{{"code", code}};
    try {
        co_await m_client->post(url(QStringLiteral("/auth/2fa/disable")), body, headers);
    } catch (const HttpError& error) {
        if (error.statusCode() == 401)
            throw AppException(QStringLiteral("Invalid code"));
        throw AppException(serverMessage(error).value_or(QStringLiteral("Unable to disable 2FA")));
    }
}

// Returns the list in the same form as enableTwoFactor and with the same checks; the caller should
// show these codes in place of those it had.
QCoro::Task<QStringList> AuthService::regenerateBackupCodes(QString code)
{
    const HttpHeaders headers = co_await bearerHeaders();
    const QJsonObject body{{"code", code}};
    try {
        const HttpResponse response =
            co_await m_client->post(url(QStringLiteral("/auth/2fa/backup-codes/regenerate")), body, headers);
        co_return backupCodes(response);
    } catch (const HttpError& error) {
        if (error.statusCode() == 401)
            throw AppException(QStringLiteral("Invalid code"));
        throw AppException(
            serverMessage(error).value_or(QStringLiteral("Unable to regenerate backup codes")));
    }
}

// Shared by the option lists below. A template can be defined here because the calls that
// instantiate it stand in the same source.
template <typename T> QCoro::Task<QList<T>> AuthService::fetchList(QString path, QString failure)
{
    // Declared outside the try block so that the block covers the request alone; checking and
    // parsing the answer come after it.
    HttpResponse response;
    try {
        response = co_await m_client->get(url(path));
    } catch (const HttpError&) {
        // Every HTTP error gives the caller's one text, whatever its status or message.
        throw AppException(failure);
    }
    const QJsonValue data = response.data();
    // The path stands in for a record name, so the error text tells which list was malformed. An
    // empty array passes and gives an empty list.
    if (!data.isArray())
        throw JsonFormatError(path.toStdString() + ": the answer is not a JSON array");
    co_return readJsonList<T>(data, qPrintable(path));
}

QCoro::Task<QList<Country>> AuthService::getCountries()
{
    // Returns the task directly; the temporary texts are safe to pass because fetchList keeps its
    // own copies in its frame.
    return fetchList<Country>(QStringLiteral("/auth/countries"),
                              QStringLiteral("Network error fetching countries"));
}

QCoro::Task<QList<State>> AuthService::getStatesByCountry(qint64 countryId)
{
    // The id becomes part of the path: country 7 asks for /auth/states/7, and the same path
    // appears in a format error.
    return fetchList<State>(QStringLiteral("/auth/states/%1").arg(countryId),
                            QStringLiteral("Network error fetching states"));
}

QCoro::Task<QList<HearAbout>> AuthService::getHearAboutOptions()
{
    return fetchList<HearAbout>(QStringLiteral("/auth/hear-about-options"),
                                QStringLiteral("Network error fetching hear about options"));
}

QCoro::Task<QList<GoalsMoney>> AuthService::getGoalsOptions()
{
    return fetchList<GoalsMoney>(QStringLiteral("/auth/goals-options"),
                                 QStringLiteral("Network error fetching goals options"));
}
