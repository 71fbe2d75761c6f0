/*
 * Reads typed values out of a JSON object by key and throws on the first one that breaks its rule,
 * so a half-read record never reaches the caller. The usual path is to look up the key, settle the
 * absent case, check the type, then convert. Whole numbers share one truncating helper, and
 * failures share one function that words the message. Nothing is kept between calls, so their
 * order only decides which error comes first.
 */
#include "features/budget/models/budget_json.h"

#include <QJsonArray>
#include <cmath>

namespace {
// Declared noreturn so that callers can go on after a failed check without a return of their own.
// The message reads like "BudgetTracking: id is missing".
[[noreturn]] void fail(const char* record, const char* key, const char* problem)
{
    throw JsonFormatError(QStringLiteral("%1: %2 %3")
                              .arg(QLatin1String(record), QLatin1String(key), QLatin1String(problem))
                              .toStdString());
}

bool isAbsent(const QJsonValue& value)
{
    // A missing key reads as undefined, not as null, so both are tested.
    return value.isUndefined() || value.isNull();
}

qint64 truncated(const QJsonValue& value, const char* record, const char* key)
{
    if (!value.isDouble())
        fail(record, key, "is not a number");
    // Truncation comes before the range test: -2.7 gives -2. The upper bound is exclusive because
    // the largest qint64 has no exact double: 2^63 itself would overflow the cast, while -2^63
    // still fits.
    const double d = std::trunc(value.toDouble());
    if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        fail(record, key, "is out of range");
    return static_cast<qint64>(d);
}
} // namespace

namespace BudgetJson {

qint64 whole(const QJsonObject& json, const char* record, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (isAbsent(value))
        fail(record, key, "is missing");
    return truncated(value, record, key);
}

std::optional<qint64> optionalWhole(const QJsonObject& json, const char* record, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (isAbsent(value))
        return std::nullopt;
    return truncated(value, record, key);
}

double flexible(const QJsonObject& json, const char* record, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        const auto number = Json::parseNumber(value.toString());
        if (!number)
            fail(record, key, "is not a number");
        return *number;
    }
    return 0;
}

QString text(const QJsonObject& json, const char* record, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (isAbsent(value))
        fail(record, key, "is missing");
    if (!value.isString())
        fail(record, key, "is not a text");
    return value.toString();
}

bool flag(const QJsonObject& json, const char* record, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (isAbsent(value))
        fail(record, key, "is missing");
    if (!value.isBool())
        fail(record, key, "is not a flag");
    return value.toBool();
}

QDateTime date(const QJsonObject& json, const char* record, const char* key)
{
    // An absent or non-text value has already thrown inside text, so only the parsing can fail
    // here.
    const auto parsed = Json::parseDateTime(text(json, record, key));
    if (!parsed)
        fail(record, key, "is not an ISO 8601 date");
    // An offset names an instant: kept in UTC, as a "Z" value is.
    return parsed->timeSpec() == Qt::LocalTime ? *parsed : parsed->toUTC();
}

std::optional<QDateTime> optionalDate(const QJsonObject& json, const char* record, const char* key)
{
    if (isAbsent(json.value(QLatin1String(key))))
        return std::nullopt;
    return date(json, record, key);
}

QList<qint64> wholeList(const QJsonObject& json, const char* record, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (isAbsent(value))
        return {};
    if (!value.isArray())
        fail(record, key, "is not a list");
    QList<qint64> list;
    // One bad element, null included, fails the whole list: [1, 2.7] gives 1 and 2, [1, null]
    // throws.
    for (const QJsonValue& element : value.toArray())
        list.append(truncated(element, record, key));
    return list;
}

std::optional<QJsonObject> optionalObject(const QJsonObject& json, const char* record, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isObject())
        fail(record, key, "is not an object");
    return value.toObject();
}

QString dateText(const QDateTime& dateTime)
{
    return Json::isoText(dateTime);
}

} // namespace BudgetJson
