#include "features/places/models/place.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
QJsonValue parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}
} // namespace

TEST(Place, TryParseNeverFails)
{
    EXPECT_FALSE(Place::tryParse(QJsonValue("Shop")));
    EXPECT_FALSE(Place::tryParse(QJsonValue()));
    EXPECT_FALSE(Place::tryParse(parse(R"({"name": "No id"})")));
    EXPECT_FALSE(Place::tryParse(parse(R"({"id": "12.5"})")));
    const auto fromText =
        Place::tryParse(parse(R"({"id": "12", "name": null, "address": "  ", "use_count": 3.9})"));
    ASSERT_TRUE(fromText);
    EXPECT_EQ(fromText->id, 12);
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
    EXPECT_EQ(json.keys().size(), 11);
    EXPECT_FALSE(json.contains("distance"));
    EXPECT_TRUE(json.value("dateCreation").isNull());
    EXPECT_EQ(json.value("lastUsedAt").toString(), "2026-03-14T07:00:00.000Z");
    const auto again = Place::tryParse(json);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->name, " Shop ");
    EXPECT_EQ(again->address, "1 rue");
    EXPECT_DOUBLE_EQ(again->latitude, -18.91);
    EXPECT_EQ(again->osmId, "n42");
    EXPECT_EQ(again->categoryId, 7);
    EXPECT_EQ(again->userId, 1);
    EXPECT_EQ(again->lastUsedAt, place->lastUsedAt);
}
