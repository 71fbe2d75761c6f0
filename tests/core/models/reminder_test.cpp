/*
 * Checks that Reminder survives a JSON round trip and refuses incomplete or ill-typed input. The
 * tests share one valid object, kReminder, and alter a copy of it, so a failure points at the key
 * that was changed.
 */
#include "core/models/json_reader.h"
#include "core/models/reminder.h"
#include "support/qt_printers.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// toJson is compared with this object as a whole, so the milliseconds, the Z and the explicit null
// must stay as toJson writes them.
const QByteArray kReminder = R"({"id": 4, "userId": 1, "time": "07:30", "timezone": "Indian/Antananarivo",
                                 "isActive": true, "createdAt": "2026-03-14T05:00:00.000Z", "updatedAt": null})";
} // namespace

TEST(Reminder, ReadsAndWritesTheSevenKeys)
{
    const Reminder r = Reminder::fromJson(object(kReminder));
    EXPECT_EQ(r.id, 4);
    EXPECT_EQ(r.time, "07:30");
    EXPECT_EQ(r.timezone, "Indian/Antananarivo");
    EXPECT_TRUE(r.isActive);
    EXPECT_FALSE(r.updatedAt);
    EXPECT_EQ(r.toJson(), object(kReminder));
    EXPECT_EQ(Reminder::fromJson(r.toJson()), r);
}

TEST(Reminder, RefusesRealIdsAndMissingFields)
{
    // replace() changes its object, hence the copy. The searched text must match kReminder to the
    // space, or nothing is altered and the read succeeds.
    EXPECT_THROW(Reminder::fromJson(object(QByteArray(kReminder).replace("\"id\": 4", "\"id\": 4.5"))),
                 JsonFormatError);
    EXPECT_THROW(Reminder::fromJson(object(QByteArray(kReminder).replace("\"id\": 4", "\"id\": \"4\""))),
                 JsonFormatError);
    // updatedAt is left out because it is the one optional key.
    for (const char* key : {"id", "userId", "time", "timezone", "isActive", "createdAt"}) {
        QJsonObject missing = object(kReminder);
        missing.remove(QLatin1String(key));
        EXPECT_THROW(Reminder::fromJson(missing), JsonFormatError) << key;
    }
    QJsonObject updated = object(kReminder);
    updated.insert(QStringLiteral("updatedAt"), QStringLiteral("2026-03-15T05:00:00Z"));
    EXPECT_TRUE(Reminder::fromJson(updated).updatedAt);
}
