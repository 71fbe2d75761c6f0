/*
 * Converts a user to and from JSON, and derives changed copies, a debug text and a hash from it.
 * fromJson and toJson cover the same sixteen members, so an object written by one can be read by
 * the other. The debug text leaves out accessToken, and the stream operator prints that text, so
 * logging a user this way does not show the token.
 */
#include "core/models/user.h"

#include "core/models/debug_text.h"
#include "core/models/json_reader.h"

#include <QHashFunctions>

using Json::isoText;
using Json::orNull;

User User::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json, "User");
    User user;
    // Only id, mail, acceptTerms and createdAt are required. The other members may be missing or
    // null, but one of the wrong type still throws and no user is returned.
    user.id = reader.requireInt({"id"});
    user.mail = reader.requireString({"mail"});
    user.country = reader.optionalInt({"country"});
    user.firstName = reader.optionalString({"firstName"});
    user.lastName = reader.optionalString({"lastName"});
    user.dateOfBirth = reader.optionalDateTime({"dateOfBirth"});
    user.stateLive = reader.optionalInt({"stateLive"});
    user.hearAboutZelk = reader.optionalInt({"hearAboutZelk"});
    user.goalsMoney = reader.optionalInt({"goalsMoney"});
    user.googleId = reader.optionalString({"googleId"});
    user.photoUrl = reader.optionalString({"photoUrl"});
    user.acceptTerms = reader.requireBool({"acceptTerms"});
    user.acceptTermsDate = reader.optionalDateTime({"acceptTermsDate"});
    user.createdAt = reader.requireDateTime({"createdAt"});
    user.updatedAt = reader.optionalDateTime({"updatedAt"});
    user.accessToken = reader.optionalString({"accessToken"});
    return user;
}

QJsonObject User::toJson() const
{
    // Absent optionals are written as null rather than left out, so the object has the same keys
    // for each user. Unlike the debug text it carries accessToken.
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
        {"createdAt", isoText(createdAt)},
        {"updatedAt", orNull(updatedAt)},
        {"accessToken", orNull(accessToken)},
    };
}

User User::copyWith(const std::function<void(User&)>& change) const
{
    User copy = *this;
    // The change runs on the copy, so this user stays as it was. Being a function, it can also
    // empty an optional field. An empty std::function throws std::bad_function_call here.
    change(copy);
    return copy;
}

QString User::debugText() const
{
    // accessToken is left out on purpose of this chain; keep it out when adding fields, since the
    // result goes to debug output.
    return DebugText("User")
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
    // An absent value counts as 0 and the seed enters in qHashMulti. A present value whose own
    // hash is 0 gives the same result, which is a mere collision and not an error.
    const auto opt = [](const auto& value) { return value ? qHash(*value) : size_t(0); };
    return qHashMulti(seed, user.id, user.mail, opt(user.country), opt(user.firstName), opt(user.lastName),
                      opt(user.dateOfBirth), opt(user.stateLive), opt(user.hearAboutZelk),
                      opt(user.goalsMoney), opt(user.googleId), opt(user.photoUrl), user.acceptTerms,
                      opt(user.acceptTermsDate), user.createdAt, opt(user.updatedAt), opt(user.accessToken));
}

QDebug operator<<(QDebug debug, const User& user)
{
    // Restores the stream's settings on return, so noquote() does not affect what the caller
    // prints next. Without noquote() the text would appear in quotes and escaped.
    QDebugStateSaver saver(debug);
    debug.noquote() << user.debugText();
    return debug;
}
