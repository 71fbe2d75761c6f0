#pragma once
// The client of the server's account interface under "/auth": sign-in,
// registration and recovery, the profile, account and two-factor operations,
// and the reference lists. Every URL is the base URL followed by the path.
// Failures it knows are thrown as AppException with an English text or a
// machine key ("TOO_MANY_ATTEMPTS:60", "TOTP_CHALLENGE_EXPIRED",
// "INVALID_TOTP_CODE"); a malformed answer throws JsonFormatError. It stores
// nothing: callers save the session from the returned User.
#include "core/models/check_email_response.h"
#include "core/models/country.h"
#include "core/models/goals_money.h"
#include "core/models/hear_about.h"
#include "core/models/login_result.h"
#include "core/models/state.h"
#include "core/models/two_factor_setup.h"
#include "core/models/two_factor_status.h"
#include "core/models/user.h"
#include "core/models/verify_otp_response.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QStringList>
#include <memory>

class HttpClient;
class HttpHeaders;

class AuthService {
  public:
    AuthService(std::shared_ptr<HttpClient> client, QString baseUrl);

    // Sign-in, registration and recovery. `language` is "fr" or "en".
    QCoro::Task<CheckEmailResponse> checkEmail(QString email, QString language);
    QCoro::Task<VerifyOtpResponse> verifyOtp(QString email, QString code);
    QCoro::Task<User> registerUserWithPayload(QJsonObject payload);
    QCoro::Task<LoginResult> loginWithPasswordAndSendOtp(QString email, QString language, QString password);
    QCoro::Task<User> verifyLoginTotp(QString challengeToken, QString code);
    QCoro::Task<User> completeProfile(QJsonObject profile);
    QCoro::Task<void> forgotPasswordAndSendOtp(QString email, QString language);
    QCoro::Task<void> verifyResetOtp(QString email, QString code);
    QCoro::Task<void> resetPasswordWithOtp(QString email, QString code, QString newPassword);

    // Profile and account.
    QCoro::Task<User> getUserById(qint64 userId);
    QCoro::Task<User> updateProfile(qint64 userId, QString firstName, QString lastName,
                                    std::optional<QDate> dateOfBirth);
    QCoro::Task<User> updateLocation(qint64 userId, std::optional<qint64> countryId,
                                     std::optional<qint64> regionId);
    QCoro::Task<User> updatePreferredLanguage(qint64 userId, QString language);
    QCoro::Task<User> uploadAvatar(qint64 userId, QString imagePath);
    QCoro::Task<void> updatePlatform();
    QCoro::Task<void> deleteMyAccount();
    QCoro::Task<void> resetMyData();

    // Two-factor settings. A status that cannot be read comes back failed
    // (off, with its error) rather than throwing.
    QCoro::Task<TwoFactorStatus> getTwoFactorStatus();
    QCoro::Task<TwoFactorSetup> setupTwoFactor();
    QCoro::Task<QStringList> enableTwoFactor(QString code, QString secret);
    QCoro::Task<void> disableTwoFactor(QString code);
    QCoro::Task<QStringList> regenerateBackupCodes(QString code);

    // Reference lists, in the server's order.
    QCoro::Task<QList<Country>> getCountries();
    QCoro::Task<QList<State>> getStatesByCountry(qint64 countryId);
    QCoro::Task<QList<HearAbout>> getHearAboutOptions();
    QCoro::Task<QList<GoalsMoney>> getGoalsOptions();

  private:
    QString url(const QString& path) const { return m_baseUrl + path; }
    QCoro::Task<HttpHeaders> bearerHeaders() const;
    QCoro::Task<void> deleteOrPost(QString path, QString networkFallback, QString notDeployedFallback);
    template <typename T> QCoro::Task<QList<T>> fetchList(QString path, QString failure);

    std::shared_ptr<HttpClient> m_client;
    QString m_baseUrl;
};
