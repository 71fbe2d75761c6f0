/*
 * Takes typed values out of JSON and throws JsonReadError, naming the record, at the first value
 * that does not fit. The optional readers test for absence and then hand over to their require
 * twin, so a present value of the wrong type still throws. Dates go through one parser and one
 * formatter that agree on zones: no suffix means local time, and anything else is carried in UTC.
 */
#include "core/models/json_fields.h"

#include "core/models/json_read_error.h"

#include <QTimeZone>
#include <cmath>

namespace {
[[noreturn]] void fail(const char* record, const char* key, const char* expected)
{
    // The three texts go into one arg call, so a percent sign in a key is not taken for a
    // placeholder.
    throw JsonReadError(QStringLiteral("%1: member \"%2\" is missing or not %3")
                            .arg(QLatin1String(record), QLatin1String(key), QLatin1String(expected)));
}

// A missing key reads as undefined and an explicit null as null; the optional readers treat both
// alike.
bool isAbsent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

// A fraction is cut toward zero, not refused: 12.9 gives 12. The limit lies below 2^53, about
// 9.007e15, up to which a double holds every whole number exactly.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Outside this range a conversion to qint64 is undefined.
    if (!std::isfinite(number) || std::fabs(number) > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(number);
}
} // namespace

QJsonObject JsonFields::requireObject(const QJsonValue& value, const char* record)
{
    if (!value.isObject())
        throw JsonReadError(QStringLiteral("%1: the answer is not a JSON object").arg(QLatin1String(record)));
    return value.toObject();
}

QJsonArray JsonFields::requireArray(const QJsonValue& value, const char* record)
{
    if (!value.isArray())
        throw JsonReadError(QStringLiteral("%1: the answer is not a JSON array").arg(QLatin1String(record)));
    return value.toArray();
}

qint64 JsonFields::requireInt(const QJsonObject& object, const char* key, const char* record)
{
    const auto number = wholeNumber(object.value(QLatin1String(key)));
    if (!number)
        fail(record, key, "a number");
    return *number;
}

std::optional<qint64> JsonFields::optionalInt(const QJsonObject& object, const char* key, const char* record)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (isAbsent(value))
        return std::nullopt;
    return requireInt(object, key, record);
}

QString JsonFields::requireString(const QJsonObject& object, const char* key, const char* record)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        fail(record, key, "a text");
    return value.toString();
}

std::optional<QString> JsonFields::optionalString(const QJsonObject& object, const char* key, const char* record)
{
    if (isAbsent(object.value(QLatin1String(key))))
        return std::nullopt;
    return requireString(object, key, record);
}

bool JsonFields::requireBool(const QJsonObject& object, const char* key, const char* record)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isBool())
        fail(record, key, "a boolean");
    return value.toBool();
}

std::optional<bool> JsonFields::optionalBool(const QJsonObject& object, const char* key, const char* record)
{
    if (isAbsent(object.value(QLatin1String(key))))
        return std::nullopt;
    return requireBool(object, key, record);
}

QDateTime JsonFields::requireDateTime(const QJsonObject& object, const char* key, const char* record)
{
    // A missing or non-text member already fails inside requireString; the check below catches a
    // text that is no date.
    const QDateTime value = parseIsoDateTime(requireString(object, key, record));
    if (!value.isValid())
        fail(record, key, "an ISO-8601 date");
    return value;
}

std::optional<QDateTime> JsonFields::optionalDateTime(const QJsonObject& object, const char* key,
                                                      const char* record)
{
    if (isAbsent(object.value(QLatin1String(key))))
        return std::nullopt;
    return requireDateTime(object, key, record);
}

QMap<QString, QString> JsonFields::requireTextMap(const QJsonObject& object, const char* key, const char* record)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isObject())
        fail(record, key, "a map of texts");
    QMap<QString, QString> map;
    const QJsonObject entries = value.toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // One entry that is not a text fails the whole map, while an empty object gives an empty
        // map.
        if (!it.value().isString())
            fail(record, key, "a map of texts");
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

QDateTime JsonFields::parseIsoDateTime(const QString& text)
{
    const QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return {};
    // "2024-03-01T10:00:00+02:00" becomes 08:00 UTC, while a text without a zone keeps its clock
    // time as local.
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toUTC();
}

QString JsonFields::formatIsoDateTime(const QDateTime& value)
{
    static const QString format = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
    // Local time gets no suffix, so the parser above reads it back as local; a Z here would change
    // the instant.
    if (value.timeSpec() == Qt::LocalTime)
        return value.toString(format);
    return value.toUTC().toString(format) + u'Z';
}

QJsonValue JsonFields::orNull(const std::optional<QDateTime>& value)
{
    // An explicit null keeps the member in an object; an undefined value would drop it on
    // insertion.
    return value ? QJsonValue(formatIsoDateTime(*value)) : QJsonValue(QJsonValue::Null);
}
