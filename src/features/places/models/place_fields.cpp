/*
 * Converts loosely typed JSON values for the place records: each reader tests the value's type
 * first and answers nothing, or an empty text, for a form it does not take.
 */
#include "features/places/models/place_fields.h"

#include "core/models/json_reader.h"

#include <cmath>

QJsonValue PlaceFields::firstOf(const QJsonObject& json, const char* key, const char* alternative)
{
    QJsonValue value = json.value(QLatin1String(key));
    // An empty text or a 0 under the first key counts as present, so the alternative is not tried.
    if ((value.isUndefined() || value.isNull()) && alternative)
        value = json.value(QLatin1String(alternative));
    return value;
}

std::optional<qint64> PlaceFields::number(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double d = std::trunc(value.toDouble());
        // Casting a double outside the qint64 range is undefined, so the range is checked first.
        // The lower bound is itself a valid qint64, the upper one is just past the largest. 7.9
        // gives 7 and -7.9 gives -7.
        if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    if (value.isString()) {
        bool ok = false;
        // Stricter than the number branch: the text "3.0" gives nothing, the number 3.0 gives 3.
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> PlaceFields::decimal(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString())
        return Json::parseNumber(value.toString());
    return std::nullopt;
}

std::optional<QString> PlaceFields::text(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    const QString text = Json::toText(value).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QString PlaceFields::plainText(const QJsonValue& value)
{
    return value.isNull() || value.isUndefined() ? QString() : Json::toText(value);
}

std::optional<QDateTime> PlaceFields::date(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const auto dateTime = Json::parseDateTime(value.toString());
    return dateTime ? std::optional<QDateTime>(dateTime->toLocalTime()) : std::nullopt;
}
