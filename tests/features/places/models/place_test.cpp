/*
 * Pins how places, map hits, nearby lists and reverse addresses are read from loose JSON, and how
 * a place is written back. JSON literals go through two small parsing helpers into the static
 * readers, and the results are compared field by field. A single place is read in two ways: where
 * fromJson throws JsonFormatError, tryParse gives an empty optional. The list readers skip entries
 * they can't read, yet throw when the value is no list or when a filled list yields nothing. The
 * tests share no state, so their order doesn't matter.
 */
#include "core/models/json_reader.h"
#include "features/places/models/nearby_places.h"
#include "features/places/models/osm_place.h"
#include "features/places/models/place.h"
#include "features/places/models/reverse_address.h"
#include "support/qt_printers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
// Gives an object whatever the text holds: object() is empty for a list or for broken JSON, so a
// typo in a literal shows up as a record without keys.
QJsonValue parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Any JSON value, a list or a text too.
QJsonValue value(const char* json)
{
    // Wrapped in brackets, any value becomes the first entry of a list: [] turns into [[]] and
    // comes back as an empty list.
    return QJsonDocument::fromJson('[' + QByteArray(json) + ']').array().first();
}
} // namespace

TEST(Place, TryParseNeverFails)
{
    EXPECT_FALSE(Place::tryParse(QJsonValue("Shop")));
    EXPECT_FALSE(Place::tryParse(QJsonValue()));
    EXPECT_FALSE(Place::tryParse(parse(R"({"name": "No id"})")));
    // An id may be a text, but only of a whole number: "12.5" is refused rather than cut to 12,
    // while the use count below is cut from 3.9 to 3.
    EXPECT_FALSE(Place::tryParse(parse(R"({"id": "12.5"})")));
    const auto fromText =
        Place::tryParse(parse(R"({"id": "12", "name": null, "address": "  ", "use_count": 3.9})"));
    ASSERT_TRUE(fromText);
    EXPECT_EQ(fromText->id, 12);
    // A null name becomes an empty text, whereas a blank address counts as absent.
    EXPECT_EQ(fromText->name, "");
    EXPECT_FALSE(fromText->address);
    EXPECT_EQ(fromText->useCount, 3);
}

TEST(Place, WhatItWritesReadsBack)
{
    const auto place = Place::tryParse(parse(
        R"({"id": 4, "user_id": 1, "name": " Shop ", "address": " 1 rue ", "latitude": "-18.91", "longitude": 47.52,
            "osm_id": "n42", "categoryId": 7, "lastUsedAt": "2026-03-14T10:00:00+03:00",
            "dateCreation": 12, "distance": 30})"));
    ASSERT_TRUE(place);
    const QJsonObject json = place->toJson();
    // Absent values are counted too, since they are written as null; the distance is read but left
    // out.
    EXPECT_EQ(json.keys().size(), 11);
    EXPECT_FALSE(json.contains("distance"));
    // The number 12 is no date, so it was read as absent.
    EXPECT_TRUE(json.value("dateCreation").isNull());
    // Dates are written in UTC with milliseconds: 10:00 at +03:00 becomes 07:00.
    EXPECT_EQ(json.value("lastUsedAt").toString(), "2026-03-14T07:00:00.000Z");
    const auto again = Place::tryParse(json);
    ASSERT_TRUE(again);
    // The name keeps its outer blanks; the address is trimmed.
    EXPECT_EQ(again->name, " Shop ");
    EXPECT_EQ(again->address, "1 rue");
    EXPECT_DOUBLE_EQ(again->latitude, -18.91);
    EXPECT_EQ(again->osmId, "n42");
    EXPECT_EQ(again->categoryId, 7);
    EXPECT_EQ(again->userId, 1);
    EXPECT_EQ(again->lastUsedAt, place->lastUsedAt);
}

TEST(Place, ReadsLooseServerValues)
{
    const Place place = Place::fromJson(
        parse(R"({"id": "12", "name": null, "latitude": "-18.9", "longitude": 47.5, "use_count": "3"})")
            .toObject());
    EXPECT_EQ(place.id, 12);
    EXPECT_EQ(place.name, "");
    EXPECT_DOUBLE_EQ(place.latitude, -18.9);
    EXPECT_DOUBLE_EQ(place.longitude, 47.5);
    EXPECT_EQ(place.useCount, 3);
    // Each operand is an optional, so a single one holding a value, even zero or an empty text,
    // fails the check.
    EXPECT_FALSE(place.userId || place.address || place.osmId || place.categoryId || place.lastUsedAt ||
                 place.dateCreation || place.distance);

    struct Case {
        const char* json;
        qint64 useCount;
        std::optional<QString> osmId;
        std::optional<QString> address;
        bool hasLastUse;
    };
    // The camel-case key wins, 2 over 5, unless it is null, when the snake-case one is read. An
    // unreadable count gives 0, a numeric osmId becomes text, and a date has to be a text that
    // parses.
    const Case cases[] = {
        {R"({"id": 1, "useCount": 2, "use_count": 5})", 2, {}, {}, false},
        {R"({"id": 1, "useCount": null, "use_count": 5})", 5, {}, {}, false},
        {R"({"id": 1, "useCount": "x", "osmId": 123456, "address": "   "})", 0, "123456", {}, false},
        {R"({"id": 1, "osmId": null, "osm_id": " w9 ", "address": " Rue 1 "})", 0, "w9", "Rue 1", false},
        {R"({"id": 1, "lastUsedAt": 1700000000, "latitude": true})", 0, {}, {}, false},
        {R"({"id": 1, "last_used_at": "not a date"})", 0, {}, {}, false},
        {R"({"id": 1, "last_used_at": "2026-03-14T07:00:00Z"})", 0, {}, {}, true},
    };
    for (const Case& c : cases) {
        const Place read = Place::fromJson(parse(c.json).toObject());
        EXPECT_EQ(read.useCount, c.useCount) << c.json;
        EXPECT_EQ(read.osmId, c.osmId) << c.json;
        EXPECT_EQ(read.address, c.address) << c.json;
        EXPECT_EQ(read.lastUsedAt.has_value(), c.hasLastUse) << c.json;
        EXPECT_DOUBLE_EQ(read.latitude, 0) << c.json;
    }
    const Place zulu =
        Place::fromJson(parse(R"({"id": 1, "lastUsedAt": "2026-03-14T07:00:00Z"})").toObject());
    // Reading converts the date to local time without moving the instant, so the comparison with
    // 07:00 UTC holds in any time zone.
    EXPECT_EQ(zulu.lastUsedAt->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(*zulu.lastUsedAt, QDateTime(QDate(2026, 3, 14), QTime(7, 0), Qt::UTC));
}

TEST(Place, AnUnreadableIdFailsTheRecordAndIsLeftOutOfItsList)
{
    for (const char* json :
         {R"({"id": "12.0"})", R"({"name": "No id"})", R"({"id": null})", R"({"id": true})"}) {
        EXPECT_THROW(Place::fromJson(parse(json).toObject()), JsonFormatError) << json;
        EXPECT_FALSE(Place::tryParse(parse(json))) << json;
    }
    // A position no place on Earth has.
    for (const char* json : {R"({"id": 1, "latitude": 90.5})", R"({"id": 1, "latitude": -91})",
                             R"({"id": 1, "longitude": 180.01})", R"({"id": 1, "longitude": "-200"})"}) {
        EXPECT_THROW(Place::fromJson(parse(json).toObject()), JsonFormatError) << json;
    }
    // The limits themselves are accepted.
    EXPECT_TRUE(Place::tryParse(parse(R"({"id": 1, "latitude": -90, "longitude": 180})")));
    // One unreadable record costs only itself: ids 1 and 3 remain.
    const QJsonValue list = QJsonDocument::fromJson(R"([{"id": 1}, {"id": "12.0"}, {"id": 3}])").array();
    ASSERT_EQ(Place::listFromJson(list).size(), 2);
    EXPECT_EQ(Place::listFromJson(list).last().id, 3);
    // Entries that are not objects are skipped; nothing is no place, but a value that is no list, or a
    // list of which nothing reads, is a failure.
    const QJsonValue mixed = QJsonDocument::fromJson(R"([{"id": 1}, 7, "x", null, [], {"id": 2}])").array();
    ASSERT_EQ(Place::listFromJson(mixed).size(), 2);
    EXPECT_EQ(Place::listFromJson(mixed).last().id, 2);
    EXPECT_TRUE(Place::listFromJson(QJsonValue()).isEmpty());
    EXPECT_TRUE(Place::listFromJson(value("[]")).isEmpty());
    // These go through value(), as parse() would turn the text and the list into the same empty
    // object.
    for (const char* json : {R"({"id": 1})", R"("[]")", R"([{"id": "1.5"}, 7])"})
        EXPECT_THROW(Place::listFromJson(value(json)), JsonFormatError) << json;
}

TEST(Place, WritesAbsentValuesAsNull)
{
    Place place;
    place.id = 3;
    place.name = QStringLiteral("Home");
    // Set on purpose, so that its absence from the JSON comes from the writing and not from an
    // empty field.
    place.distance = 12;
    const QJsonObject json = place.toJson();
    for (const char* key : {"userId", "address", "osmId", "categoryId", "lastUsedAt", "dateCreation"}) {
        ASSERT_TRUE(json.contains(QLatin1String(key))) << key;
        EXPECT_TRUE(json.value(QLatin1String(key)).isNull()) << key;
    }
    EXPECT_FALSE(json.contains("distance"));
    // A count of zero is written as a number, not as null.
    EXPECT_EQ(json.value("useCount").toInteger(), 0);
}

TEST(OsmPlace, ReadsOnlyItsOwnKeysAndNeverFails)
{
    const QList<OsmPlace> hits = OsmPlace::listFromJson(QJsonDocument::fromJson(R"([
        {"osmId": 42, "name": " Café ", "kind": "  ", "address": " Rue 2 ", "latitude": "-18.9",
         "longitude": "east", "distance": "120.5"},
        {"osm_id": "n1", "name": null, "latitude": -18.8, "longitude": 47.5},
        "junk"
    ])")
                                                            .array());
    ASSERT_EQ(hits.size(), 2);
    EXPECT_EQ(hits[0].osmId, "42");
    EXPECT_EQ(hits[0].name, " Café ");
    EXPECT_FALSE(hits[0].kind);
    EXPECT_EQ(hits[0].address, "Rue 2");
    EXPECT_DOUBLE_EQ(hits[0].latitude, -18.9);
    // A text that is no number gives 0 and keeps the hit.
    EXPECT_DOUBLE_EQ(hits[0].longitude, 0);
    EXPECT_EQ(hits[0].distance, 120.5);
    // Unlike Place, this reader ignores osm_id; the hit stays in the list with an empty id instead
    // of being dropped.
    EXPECT_EQ(hits[1].osmId, "");
    EXPECT_EQ(hits[1].name, "");
    EXPECT_FALSE(hits[1].distance);
    EXPECT_TRUE(OsmPlace::listFromJson(QJsonValue(QJsonValue::Null)).isEmpty());
    EXPECT_THROW(OsmPlace::listFromJson(parse(R"({"osmId": "n1"})")), JsonFormatError);
}

TEST(NearbyAndReverse, MalformedBodiesGiveTheEmptyValue)
{
    // Each part is read as a list of its own: the 3 is skipped in one, and null makes the other
    // empty.
    const NearbyPlaces nearby =
        NearbyPlaces::fromJson(parse(R"({"mine": [{"id": 4, "name": "Home"}, 3], "around": null})"));
    ASSERT_EQ(nearby.mine.size(), 1);
    EXPECT_EQ(nearby.mine[0].name, "Home");
    EXPECT_TRUE(nearby.around.isEmpty());
    EXPECT_TRUE(NearbyPlaces::fromJson(parse(R"({"around": [{"osmId": "n1"}]})")).mine.isEmpty());
    // A body that is no object has neither part, which gives two empty lists and no exception.
    const NearbyPlaces fromList = NearbyPlaces::fromJson(QJsonDocument::fromJson("[1]").array());
    EXPECT_TRUE(fromList.mine.isEmpty() && fromList.around.isEmpty());
    // A part that is no list, or a list of which nothing reads, is a failure rather than no places.
    for (const char* json : {R"({"around": {"osmId": "n1"}})", R"({"mine": [{"name": "no id"}]})"})
        EXPECT_THROW(NearbyPlaces::fromJson(parse(json)), JsonFormatError) << json;

    // A blank name counts as absent, and the address is trimmed.
    const ReverseAddress found = ReverseAddress::fromJson(parse(R"({"name": "  ", "address": " Rue 3 "})"));
    EXPECT_FALSE(found.name);
    EXPECT_EQ(found.address, "Rue 3");
    const ReverseAddress unread = ReverseAddress::fromJson(QJsonDocument::fromJson(R"(["Rue 3"])").array());
    EXPECT_FALSE(unread.name || unread.address);
    EXPECT_FALSE(ReverseAddress::fromJson(QJsonValue("Rue 3")).address);
}
