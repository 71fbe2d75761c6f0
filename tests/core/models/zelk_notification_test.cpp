/*
 * Checks how ZelkNotification is read from JSON, written back, compared and hashed. Most tests
 * start from kFull, which has a value for every key, and then look at the round trip or spoil one
 * field of a copy. A separate short object shows what the optional fields become when they are
 * null or absent.
 */
#include "core/models/json_reader.h"
#include "core/models/zelk_notification.h"
#include "support/qt_printers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <gtest/gtest.h>

namespace {
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

const char* kFull =
    R"({"id": 7, "userId": 1, "type": "budget_alert", "titleEn": "Budget", "titleFr": "Budget FR",
                        "messageEn": "Almost spent", "messageFr": "Presque", "actionUrl": "/transactions",
                        "isRead": true, "readAt": "2026-03-14T08:00:00.000Z",
                        "dateCreation": "2026-03-14T07:00:00.000Z"})";
} // namespace

TEST(ZelkNotification, ReadsEveryFieldAndWritesTheSameKeysBack)
{
    const ZelkNotification n = ZelkNotification::fromJson(object(kFull));
    EXPECT_EQ(n.id, 7);
    EXPECT_EQ(n.type, "budget_alert");
    EXPECT_EQ(n.actionUrl, QStringLiteral("/transactions"));
    EXPECT_TRUE(n.isRead);
    EXPECT_EQ(n.readAt, QDateTime(QDate(2026, 3, 14), QTime(8, 0), Qt::UTC));
    // The date stays as the server wrote it, not converted to local time.
    EXPECT_EQ(n.dateCreation.timeSpec(), Qt::UTC);
    // Comparing whole objects catches a key that is lost, added or renamed on writing, which the
    // single checks above would miss.
    EXPECT_EQ(n.toJson(), object(kFull));
    EXPECT_EQ(ZelkNotification::fromJson(n.toJson()), n);
    EXPECT_TRUE(n.toString().contains(QStringLiteral("messageFr: Presque")));
}

TEST(ZelkNotification, OptionalFieldsDefaultAndIdsAreCut)
{
    // Ids given as real numbers are accepted and lose their fraction, so 3.9 becomes 3 and 2.0
    // becomes 2. A null isRead counts as false, and actionUrl is absent rather than null.
    const ZelkNotification n = ZelkNotification::fromJson(object(
        R"({"id": 3.9, "userId": 2.0, "type": "daily_tip", "titleEn": "a", "titleFr": "b", "messageEn": "c",
            "messageFr": "d", "readAt": null, "isRead": null, "dateCreation": "2026-03-14T07:00:00Z"})"));
    EXPECT_EQ(n.id, 3);
    EXPECT_EQ(n.userId, 2);
    EXPECT_FALSE(n.isRead);
    EXPECT_FALSE(n.readAt);
    EXPECT_FALSE(n.actionUrl);
    // An unset readAt is still written, as an explicit null, so the key does not vanish from the
    // output.
    EXPECT_EQ(n.toJson().value(QStringLiteral("readAt")), QJsonValue(QJsonValue::Null));
}

TEST(ZelkNotification, AMissingOrIllTypedFieldFailsTheRead)
{
    const QJsonObject full = object(kFull);
    // isRead, readAt and actionUrl are not listed, since the read succeeds without a value for
    // them.
    for (const char* key :
         {"id", "userId", "type", "titleEn", "titleFr", "messageEn", "messageFr", "dateCreation"}) {
        QJsonObject missing = full;
        missing.remove(QLatin1String(key));
        EXPECT_THROW(ZelkNotification::fromJson(missing), JsonFormatError) << key;
    }
    // Optional fields may be null but not of another type: "yes" is no boolean and 5 is no date. A
    // date that is a string must also parse, which "yesterday" does not.
    const std::pair<const char*, QJsonValue> wrong[] = {
        {"id", "7"},
        {"titleFr", 3},
        {"isRead", "yes"},
        {"readAt", 5},
        {"actionUrl", 1},
        {"dateCreation", "yesterday"},
        {"userId", QJsonValue(QJsonArray{})},
    };
    for (const auto& [key, value] : wrong) {
        // A fresh copy for each round keeps one wrong value from hiding the next.
        QJsonObject bad = full;
        bad.insert(QLatin1String(key), value);
        EXPECT_THROW(ZelkNotification::fromJson(bad), JsonFormatError) << key;
    }
}

TEST(ZelkNotification, EqualityAndHashCoverEveryField)
{
    const ZelkNotification n = ZelkNotification::fromJson(object(kFull));
    ZelkNotification other = n;
    EXPECT_EQ(qHash(other), qHash(n));
    other.messageFr = QStringLiteral("autre");
    EXPECT_NE(other, n);
    ZelkNotification unread = n;
    unread.isRead = false;
    EXPECT_NE(unread, n);
    // Only isRead was changed in the copy, so marking it read gives back a value equal to n.
    EXPECT_EQ(unread.markedRead(), n); // readAt is left as it was
    // The second n is a duplicate and collapses, which needs equal values to have equal hashes;
    // other differs in messageFr and stays, so two remain.
    EXPECT_EQ((QSet<ZelkNotification>{n, n, other}).size(), 2);
}
