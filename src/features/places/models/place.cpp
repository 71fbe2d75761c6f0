#include "features/places/models/place.h"

#include "core/models/json_reader.h"

#include <cmath>

namespace {
QJsonValue firstOf(const QJsonObject& json, const char* key, const char* alternative = nullptr)
{
    QJsonValue value = json.value(QLatin1String(key));
    if ((value.isUndefined() || value.isNull()) && alternative)
        value = json.value(QLatin1String(alternative));
    return value;
}

std::optional<qint64> numberRule(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double d = std::trunc(value.toDouble());
        if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    if (value.isString()) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> decimalRule(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString())
        return Json::parseNumber(value.toString());
    return std::nullopt;
}

std::optional<QString> textRule(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    const QString text = Json::toText(value).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<QDateTime> dateRule(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const auto dateTime = Json::parseDateTime(value.toString());
    return dateTime ? std::optional<QDateTime>(dateTime->toLocalTime()) : std::nullopt;
}

template <typename T> QJsonValue orNull(const std::optional<T>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
} // namespace

Place Place::fromJson(const QJsonObject& json)
{
    Place place;
    const auto id = numberRule(json.value(QLatin1String("id")));
    if (!id)
        throw JsonFormatError("Place: id is missing or not a number");
    place.id = *id;
    place.userId = numberRule(firstOf(json, "userId", "user_id"));
    const QJsonValue name = json.value(QLatin1String("name"));
    place.name = name.isNull() || name.isUndefined() ? QString() : Json::toText(name);
    place.address = textRule(json.value(QLatin1String("address")));
    place.latitude = decimalRule(json.value(QLatin1String("latitude"))).value_or(0.0);
    place.longitude = decimalRule(json.value(QLatin1String("longitude"))).value_or(0.0);
    place.osmId = textRule(firstOf(json, "osmId", "osm_id"));
    place.categoryId = numberRule(firstOf(json, "categoryId", "category_id"));
    place.useCount = numberRule(firstOf(json, "useCount", "use_count")).value_or(0);
    place.lastUsedAt = dateRule(firstOf(json, "lastUsedAt", "last_used_at"));
    place.dateCreation = dateRule(firstOf(json, "dateCreation", "date_creation"));
    place.distance = decimalRule(json.value(QLatin1String("distance")));
    return place;
}

std::optional<Place> Place::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    try {
        return fromJson(value.toObject());
    } catch (const JsonFormatError&) {
        return std::nullopt;
    }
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
    json.insert(QStringLiteral("lastUsedAt"),
                lastUsedAt ? QJsonValue(Json::utcIsoText(*lastUsedAt)) : QJsonValue());
    json.insert(QStringLiteral("dateCreation"),
                dateCreation ? QJsonValue(Json::utcIsoText(*dateCreation)) : QJsonValue());
    return json;
}
