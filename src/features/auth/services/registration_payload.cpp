/*
 * Turns the optional answers of the registration form into JSON objects and leaves sending them to
 * the caller. Registration checks its required fields first and then writes a fixed set of keys,
 * while profile completion starts from the user id and adds what was answered.
 */
#include "features/auth/services/registration_payload.h"

#include "core/utils/app_exception.h"

namespace {
// An explicit JSON null keeps the key in the object.
template <typename T> QJsonValue orNull(const std::optional<T>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
} // namespace

QJsonObject RegistrationPayload::registerBody(const RegistrationFormState& form)
{
    // Both checks run before the body is built, so the dereferences of email and password below
    // have a value to read.
    if (!form.email)
        throw AppException(QStringLiteral("Email is required"));
    if (!form.password || form.password->isEmpty())
        throw AppException(QStringLiteral("Password is required"));
    return {
        {QStringLiteral("mail"), *form.email},
        {QStringLiteral("password"), *form.password},
        {QStringLiteral("country"), orNull(form.country)},
        {QStringLiteral("firstName"), orNull(form.firstName)},
        {QStringLiteral("lastName"), orNull(form.lastName)},
        {QStringLiteral("dateOfBirth"), QJsonValue(QJsonValue::Null)},
        {QStringLiteral("stateLive"), orNull(form.stateLive)},
        {QStringLiteral("hearAboutZelk"), orNull(form.hearAboutZelk)},
        {QStringLiteral("goalsMoney"), orNull(form.goalsMoney)},
        {QStringLiteral("acceptTerms"), true},
    };
}

QJsonObject RegistrationPayload::completeProfileBody(qint64 userId, const RegistrationFormState& form)
{
    // For user 7 with only country 3 answered, the result is {"userId": 7, "country": 3}.
    QJsonObject body{{QStringLiteral("userId"), userId}};
    const auto putIfPresent = [&body](const char* key, const std::optional<qint64>& value) {
        if (value)
            body.insert(QLatin1String(key), *value);
    };
    putIfPresent("country", form.country);
    putIfPresent("stateLive", form.stateLive);
    putIfPresent("hearAboutZelk", form.hearAboutZelk);
    putIfPresent("goalsMoney", form.goalsMoney);
    return body;
}
