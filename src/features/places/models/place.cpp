/*
 * Converts saved places from the server's JSON and back. Reading is lenient field by field, except
 * that a bad id or an out-of-range coordinate rejects the whole record; tryParse() turns that
 * rejection into nothing. Several fields are read under a camel-case or a snake-case key, but
 * writing uses camel case only.
 */
#include "features/places/models/place.h"

#include "core/models/json_list.h"
#include "core/models/json_reader.h"
#include "features/places/models/place_fields.h"

#include <cmath>

namespace {
// An unset value becomes an explicit JSON null, so its key stays in the object.
template <typename T> QJsonValue orNull(const std::optional<T>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
} // namespace

Place Place::fromJson(const QJsonObject& json)
{
    using namespace PlaceFields;
    Place place;
    const auto id = number(json.value(QLatin1String("id")));
    if (!id)
        throw JsonFormatError("Place: id is missing or not a number");
    place.id = *id;
    place.userId = number(firstOf(json, "userId", "user_id"));
    place.name = plainText(json.value(QLatin1String("name")));
    place.address = text(json.value(QLatin1String("address")));
    place.latitude = decimal(json.value(QLatin1String("latitude"))).value_or(0.0);
    place.longitude = decimal(json.value(QLatin1String("longitude"))).value_or(0.0);
    // Written as a negated "in range" test so that NaN, for which both comparisons are false, is
    // rejected too. The bounds themselves pass: 90 is accepted, 90.1 throws. A missing coordinate
    // has already become 0 and passes.
    if (!(std::abs(place.latitude) <= 90.0 && std::abs(place.longitude) <= 180.0))
        throw JsonFormatError("Place: latitude or longitude is out of range");
    place.osmId = text(firstOf(json, "osmId", "osm_id"));
    place.categoryId = number(firstOf(json, "categoryId", "category_id"));
    place.useCount = number(firstOf(json, "useCount", "use_count")).value_or(0);
    place.lastUsedAt = date(firstOf(json, "lastUsedAt", "last_used_at"));
    place.dateCreation = date(firstOf(json, "dateCreation", "date_creation"));
    place.distance = decimal(json.value(QLatin1String("distance")));
    return place;
}

std::optional<Place> Place::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    try {
        // Only format errors become nothing; another kind of exception still reaches the caller.
        return fromJson(value.toObject());
    } catch (const JsonFormatError&) {
        return std::nullopt;
    }
}

QList<Place> Place::listFromJson(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return {};
    return readJsonList<Place>(value, "Place");
}

QJsonObject Place::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("userId"), orNull(userId));
    json.insert(QStringLiteral("name"), name);
    json.insert(QStringLiteral("address"), orNull(address));
    json.insert(QStringLiteral("latitude"), latitude);
    json.insert(QStringLiteral("longitude"), longitude);
    json.insert(QStringLiteral("osmId"), orNull(osmId));
    json.insert(QStringLiteral("categoryId"), orNull(categoryId));
    json.insert(QStringLiteral("useCount"), useCount);
    // A default QJsonValue is null, not undefined; inserting an undefined one would remove the
    // key.
    json.insert(QStringLiteral("lastUsedAt"),
                lastUsedAt ? QJsonValue(Json::utcIsoText(*lastUsedAt)) : QJsonValue());
    json.insert(QStringLiteral("dateCreation"),
                dateCreation ? QJsonValue(Json::utcIsoText(*dateCreation)) : QJsonValue());
    return json;
}
