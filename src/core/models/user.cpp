#include "core/models/user.h"

#include "core/models/debug_text.h"
#include "core/models/json_fields.h"

#include <QHashFunctions>

using namespace JsonFields;

namespace {
constexpr const char* kRecord = "User";
}

User User::fromJson(const QJsonObject& json)
{
    User user;
    user.id = requireInt(json, "id", kRecord);
    user.mail = requireString(json, "mail", kRecord);
    user.country = optionalInt(json, "country", kRecord);
    user.firstName = optionalString(json, "firstName", kRecord);
    user.lastName = optionalString(json, "lastName", kRecord);
    user.dateOfBirth = optionalDateTime(json, "dateOfBirth", kRecord);
    user.stateLive = optionalInt(json, "stateLive", kRecord);
    user.hearAboutZelk = optionalInt(json, "hearAboutZelk", kRecord);
    user.goalsMoney = optionalInt(json, "goalsMoney", kRecord);
    user.googleId = optionalString(json, "googleId", kRecord);
    user.photoUrl = optionalString(json, "photoUrl", kRecord);
    user.acceptTerms = requireBool(json, "acceptTerms", kRecord);
    user.acceptTermsDate = optionalDateTime(json, "acceptTermsDate", kRecord);
    user.createdAt = requireDateTime(json, "createdAt", kRecord);
    user.updatedAt = optionalDateTime(json, "updatedAt", kRecord);
    user.accessToken = optionalString(json, "accessToken", kRecord);
    return user;
}

QJsonObject User::toJson() const
{
    return {
        {"id", id},
        {"mail", mail},
        {"country", orNull(country)},
        {"firstName", orNull(firstName)},
        {"lastName", orNull(lastName)},
        {"dateOfBirth", orNull(dateOfBirth)},
        {"stateLive", orNull(stateLive)},
        {"hearAboutZelk", orNull(hearAboutZelk)},
        {"goalsMoney", orNull(goalsMoney)},
        {"googleId", orNull(googleId)},
        {"photoUrl", orNull(photoUrl)},
        {"acceptTerms", acceptTerms},
        {"acceptTermsDate", orNull(acceptTermsDate)},
        {"createdAt", formatIsoDateTime(createdAt)},
        {"updatedAt", orNull(updatedAt)},
        {"accessToken", orNull(accessToken)},
    };
}

User User::copyWith(const std::function<void(User&)>& change) const
{
    User copy = *this;
    change(copy);
    return copy;
}

QString User::debugText() const
{
    return DebugText(kRecord)
        .field("id", id)
        .field("mail", mail)
        .field("country", country)
        .field("firstName", firstName)
        .field("lastName", lastName)
        .field("dateOfBirth", dateOfBirth)
        .field("stateLive", stateLive)
        .field("hearAboutZelk", hearAboutZelk)
        .field("goalsMoney", goalsMoney)
        .field("googleId", googleId)
        .field("photoUrl", photoUrl)
        .field("acceptTerms", acceptTerms)
        .field("acceptTermsDate", acceptTermsDate)
        .field("createdAt", createdAt)
        .field("updatedAt", updatedAt)
        .text();
}

size_t qHash(const User& user, size_t seed)
{
    const auto opt = [](const auto& value) { return value ? qHash(*value) : size_t(0); };
    return qHashMulti(seed, user.id, user.mail, opt(user.country), opt(user.firstName), opt(user.lastName),
                      opt(user.dateOfBirth), opt(user.stateLive), opt(user.hearAboutZelk), opt(user.goalsMoney),
                      opt(user.googleId), opt(user.photoUrl), user.acceptTerms, opt(user.acceptTermsDate),
                      user.createdAt, opt(user.updatedAt), opt(user.accessToken));
}

QDebug operator<<(QDebug debug, const User& user)
{
    QDebugStateSaver saver(debug);
    debug.noquote() << user.debugText();
    return debug;
}
