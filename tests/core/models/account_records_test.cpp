/*
 * Checks how account records are read from the server's JSON and, for User, written back. Each
 * fromJson turns an object into a typed value and throws JsonFormatError when a required member is
 * missing or has the wrong type. Some members may be left out and then read as unset or as a
 * default. The User tests also cover equality, hashing, edited copies and keeping the access token
 * out of debug output.
 */
#include "core/models/device_session.h"
#include "core/models/hear_about.h"
#include "core/models/json_reader.h"
#include "core/models/two_factor_setup.h"
#include "core/models/two_factor_status.h"
#include "core/models/user.h"
#include "support/qt_printers.h"

#include <QJsonDocument>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
// Text that does not parse, or is no object, gives an empty object, so a slip in a literal shows
// up as missing members.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// Shared sample for the User tests. The id is a whole number written as 7.0, lastName is null and
// photoUrl is absent. The two timestamps differ by 678 ms: 06:04:05 at +03:00 is 03:04:05 UTC.
const char* kUser = R"({"id":7.0,"mail":"a@zelk.test","country":1,"firstName":"Aina","lastName":null,
  "dateOfBirth":"1990-05-04T00:00:00.000Z","acceptTerms":true,"createdAt":"2025-01-02T03:04:05.678Z",
  "updatedAt":"2025-01-02T06:04:05+03:00","accessToken":"secret-token-123"})";
} // namespace

TEST(User, ReadsTheServersUserWithOptionalMembersLeftOut)
{
    const User user = User::fromJson(object(kUser));

    EXPECT_EQ(user.id, 7);
    EXPECT_EQ(user.country, 1);
    EXPECT_EQ(user.firstName, QStringLiteral("Aina"));
    // A null member and an absent one both read as unset.
    EXPECT_FALSE(user.lastName);
    EXPECT_FALSE(user.photoUrl);
    EXPECT_EQ(user.createdAt, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 678), QTimeZone::utc()));
    // The offset is applied on reading; ignoring +03:00 would put the two three hours apart.
    EXPECT_EQ(user.updatedAt, user.createdAt.addMSecs(-678));
    EXPECT_EQ(user.accessToken, QStringLiteral("secret-token-123"));
}

TEST(User, RefusesAnObjectMissingARequiredMemberOrOfTheWrongType)
{
    // Each row spoils one member of an otherwise valid user, so a throw can be put down to that
    // member.
    const struct {
        const char* name;
        const char* member;
        QJsonValue value; // Undefined removes the member
    } cases[] = {
        {"id as text", "id", QStringLiteral("7")},
        {"fractional id", "id", 7.5},
        {"no createdAt", "createdAt", QJsonValue::Undefined},
        {"no acceptTerms", "acceptTerms", QJsonValue::Undefined},
        {"mail null", "mail", QJsonValue::Null},
        {"country as text", "country", QStringLiteral("1")},
        {"unreadable date", "dateOfBirth", QStringLiteral("yesterday")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, so the damage of one row does not carry over.
        QJsonObject json = object(kUser);
        if (c.value.isUndefined())
            json.remove(QLatin1String(c.member));
        else
            json.insert(QLatin1String(c.member), c.value);
        EXPECT_THROW(User::fromJson(json), JsonFormatError);
    }
}

TEST(User, WritesEveryMemberAndReadsBackEqual)
{
    // copyWith passes a copy to the function, which can thereby clear an optional member as well
    // as set one.
    const User user = User::fromJson(object(kUser)).copyWith([](User& u) { u.dateOfBirth.reset(); });
    const QJsonObject json = user.toJson();

    // An unset date is written as an explicit null, not left out of the object.
    EXPECT_TRUE(json.contains("dateOfBirth"));
    EXPECT_TRUE(json.value("dateOfBirth").isNull());
    EXPECT_EQ(json.value("createdAt").toString(), "2025-01-02T03:04:05.678Z");
    EXPECT_EQ(User::fromJson(json), user);
    // Equal users must hash alike, or lookups in hashed containers would miss them.
    EXPECT_EQ(qHash(User::fromJson(json)), qHash(user));
}

TEST(User, CopyWithoutTheTokenChangesOnlyTheTokenAndTheDebugTextNeverShowsIt)
{
    const User user = User::fromJson(object(kUser));
    const User cached = user.copyWith([](User& u) { u.accessToken.reset(); });

    EXPECT_NE(cached, user);
    // Putting the token back restores equality, which proves that nothing else changed in the
    // copy.
    EXPECT_EQ(cached.copyWith([&](User& u) { u.accessToken = user.accessToken; }), user);
    EXPECT_FALSE(user.debugText().contains(QStringLiteral("secret-token-123")));
    EXPECT_TRUE(user.debugText().startsWith(QStringLiteral("User(id: 7, mail: a@zelk.test, country: 1")));
    QString logged;
    // Streaming is checked apart from debugText. The temporary QDebug ends with this statement, so
    // logged is complete on the next line.
    QDebug(&logged) << user;
    EXPECT_FALSE(logged.contains(QStringLiteral("secret-token-123")));
}

TEST(HearAbout, OptionsWithEqualLabelsBuiltSeparatelyAreEqual)
{
    const char* json =
        R"({"id":2,"value":{"fr":"Amis","en":"Friends"},"dateCreation":"2025-01-01T00:00:00Z","status":"active"})";
    // Two separate parses, so equality has to come from the contents and not from a shared object.
    EXPECT_EQ(HearAbout::fromJson(object(json)), HearAbout::fromJson(object(json)));
    EXPECT_EQ(HearAbout::fromJson(object(json)).value.value("en"), QStringLiteral("Friends"));
    // Each label must be text; the number 3 for "fr" is refused, not converted.
    EXPECT_THROW(HearAbout::fromJson(object(
                     R"({"id":2,"value":{"fr":3},"dateCreation":"2025-01-01T00:00:00Z","status":"a"})")),
                 JsonFormatError);
}

TEST(TwoFactorStatus, DefaultsMissingMembersAndRefusesAFractionalCount)
{
    // An empty object is a valid answer: disabled, no backup codes, not failed.
    const TwoFactorStatus empty = TwoFactorStatus::fromJson({});
    EXPECT_FALSE(empty.enabled());
    EXPECT_EQ(empty.remainingBackupCodes(), 0);
    EXPECT_FALSE(empty.isFailed());
    const TwoFactorStatus on =
        TwoFactorStatus::fromJson(object(R"({"enabled":true,"remainingBackupCodes":5})"));
    EXPECT_TRUE(on.enabled());
    EXPECT_EQ(on.remainingBackupCodes(), 5);
    // 2.5 is refused, not rounded. The next line shows that a default applies to a missing member
    // but not to one of the wrong type.
    EXPECT_THROW(TwoFactorStatus::fromJson(object(R"({"remainingBackupCodes":2.5})")), JsonFormatError);
    EXPECT_THROW(TwoFactorStatus::fromJson(object(R"({"enabled":"yes"})")), JsonFormatError);
}

TEST(TwoFactorSetup, RequiresTheAuthenticatorUriEvenThoughItIsNotShown)
{
    EXPECT_NO_THROW(TwoFactorSetup::fromJson(
        object(R"({"secret":"S","otpauthUrl":"otpauth://x","qrCodeDataUrl":"data:,"})")));
    EXPECT_THROW(TwoFactorSetup::fromJson(object(R"({"secret":"S","qrCodeDataUrl":"data:,"})")),
                 JsonFormatError);
}

TEST(DeviceSession, IsCurrentOnlyForJsonTrueAndReadsDatesInLocalTime)
{
    // The closing brace is left off on purpose: each row supplies the rest, either a current
    // member and the brace or the brace alone.
    const char* base =
        R"({"id":"s-1","createdAt":"2025-01-02T03:04:05Z","lastSeenAt":"2025-01-03T03:04:05Z")";
    const struct {
        const char* current;
        // The text "true" and the number 1 count as false without an error, unlike the strict id
        // below.
        bool expected;
    } cases[] = {{R"(,"current":true})", true},
                 {R"(,"current":"true"})", false},
                 {R"(,"current":1})", false},
                 {"}", false}};
    for (const auto& c : cases) {
        const DeviceSession session =
            DeviceSession::fromJson(object((QByteArray(base) + c.current).constData()));
        EXPECT_EQ(session.current, c.expected) << c.current;
        EXPECT_EQ(session.createdAt.timeSpec(), Qt::LocalTime);
        // Compared in UTC, so the result does not depend on the time zone of the machine running
        // the test.
        EXPECT_EQ(session.createdAt.toUTC(), QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
        EXPECT_FALSE(session.deviceName);
    }
    // Here the id is a number where text is required, while both dates are valid.
    EXPECT_THROW(DeviceSession::fromJson(object(
                     R"({"id":5,"createdAt":"2025-01-02T03:04:05Z","lastSeenAt":"2025-01-02T03:04:05Z"})")),
                 JsonFormatError);
}
