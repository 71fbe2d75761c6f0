/*
 * Turns the members of one JSON object into typed C++ values, or throws a JsonFormatError that
 * names the record and the keys. Each typed read rests on first(), which gives Undefined for both
 * a missing and a null member, so absence is a single test. A value of the wrong type ends in
 * fail(), in the optional reads too. The Json functions do the conversions and report failure as
 * an empty optional, which leaves the throw to the reader.
 */
#include "core/models/json_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <cmath>

namespace {
QString keyList(std::initializer_list<const char*> keys)
{
    QStringList names;
    for (const char* key : keys)
        names << QString::fromLatin1(key);
    return names.join(QLatin1Char('/'));
}
} // namespace

QJsonValue JsonReader::first(std::initializer_list<const char*> keys) const
{
    // A null under an earlier key does not end the search: for keys a and b, {"a": null, "b": 5}
    // gives 5. A value of the wrong type does end it, and the typed read then fails without trying
    // b.
    for (const char* key : keys) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull())
            return value;
    }
    return QJsonValue(QJsonValue::Undefined);
}

void JsonReader::fail(std::initializer_list<const char*> keys, const char* problem) const
{
    // Keys userId and user_id give "Reminder: userId/user_id is missing". The three texts go into
    // one arg() call, which fills the markers in a single pass, so a "%1" inside a key is not
    // expanded again.
    throw JsonFormatError(QStringLiteral("%1: %2 %3")
                              .arg(QLatin1String(m_record), keyList(keys), QLatin1String(problem))
                              .toStdString());
}

qint64 JsonReader::requireInt(std::initializer_list<const char*> keys) const
{
    const QJsonValue value = first(keys);
    if (value.isUndefined())
        fail(keys, "is missing");
    const auto n = Json::integer(value);
    if (!n)
        fail(keys, "is not an integer");
    return *n;
}

std::optional<qint64> JsonReader::optionalInt(std::initializer_list<const char*> keys) const
{
    const QJsonValue value = first(keys);
    if (value.isUndefined())
        return std::nullopt;
    const auto n = Json::integer(value);
    if (!n)
        fail(keys, "is not an integer");
    return n;
}

QString JsonReader::requireString(std::initializer_list<const char*> keys) const
{
    const QJsonValue value = first(keys);
    if (value.isUndefined())
        fail(keys, "is missing");
    if (!value.isString())
        fail(keys, "is not a text");
    return value.toString();
}

std::optional<QString> JsonReader::optionalString(std::initializer_list<const char*> keys) const
{
    const QJsonValue value = first(keys);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isString())
        fail(keys, "is not a text");
    return value.toString();
}

bool JsonReader::requireBool(std::initializer_list<const char*> keys) const
{
    // A value that is no flag already throws in optionalBool, so an empty result here means
    // missing or null.
    const auto flag = optionalBool(keys);
    if (!flag)
        fail(keys, "is missing");
    return *flag;
}

std::optional<bool> JsonReader::optionalBool(std::initializer_list<const char*> keys) const
{
    const QJsonValue value = first(keys);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isBool())
        fail(keys, "is not a flag");
    return value.toBool();
}

double JsonReader::requireNumberOrText(std::initializer_list<const char*> keys) const
{
    const auto n = optionalNumberOrText(keys);
    if (!n)
        fail(keys, "is missing");
    return *n;
}

std::optional<double> JsonReader::optionalNumberOrText(std::initializer_list<const char*> keys) const
{
    const QJsonValue value = first(keys);
    if (value.isUndefined())
        return std::nullopt;
    // Going through text lets 1500.5 and "1500.50" give the same double. Other types need no test
    // of their own: true becomes "true" and an array "[5]", which parseNumber refuses.
    const auto n = Json::parseNumber(Json::toText(value));
    if (!n)
        fail(keys, "is not a number");
    return n;
}

QDateTime JsonReader::requireDateTime(std::initializer_list<const char*> keys) const
{
    const QString text = requireString(keys);
    const auto dateTime = Json::parseDateTime(text);
    if (!dateTime)
        fail(keys, "is not an ISO 8601 date");
    return *dateTime;
}

std::optional<QDateTime> JsonReader::optionalDateTime(std::initializer_list<const char*> keys) const
{
    // Only absence gives nothing. A text that is present but no date, the empty text included,
    // throws in requireDateTime, which looks the keys up again.
    if (first(keys).isUndefined())
        return std::nullopt;
    return requireDateTime(keys);
}

QMap<QString, QString> JsonReader::requireTextMap(std::initializer_list<const char*> keys) const
{
    const QJsonValue value = first(keys);
    if (value.isUndefined())
        fail(keys, "is missing");
    if (!value.isObject())
        fail(keys, "is not an object");
    QMap<QString, QString> map;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One value that is no text, null included, fails the whole map instead of being dropped.
        // An empty object gives an empty map.
        if (!it.value().isString())
            fail(keys, "holds a value that is not a text");
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

std::optional<QJsonObject> JsonReader::optionalObject(std::initializer_list<const char*> keys) const
{
    const QJsonValue value = first(keys);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isObject())
        fail(keys, "is not an object");
    return value.toObject();
}

namespace Json {

std::optional<qint64> integer(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return std::nullopt;
    // The range test keeps this cast defined, as converting a double outside the range of qint64
    // is undefined behaviour. 4.0 gives 4; 4.5 and 1e19 have already given nothing.
    return static_cast<qint64>(d);
}

QString toText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // Whole numbers are written through qint64 because the 'g' format below may choose an
        // exponent for large ones.
        if (const auto n = integer(value))
            return QString::number(*n);
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("null");
}

std::optional<double> parseNumber(const QString& text)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<QDateTime> parseDateTime(const QString& text)
{
    // The text decides the time spec, on which isoText later chooses its form: "Z" gives UTC,
    // "+02:00" a fixed offset, neither gives local time.
    QDateTime dateTime = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!dateTime.isValid())
        return std::nullopt;
    return dateTime;
}

QString localIsoText(const QDateTime& dateTime)
{
    return dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString utcIsoText(const QDateTime& dateTime)
{
    // The "Z" in the format is a plain letter and converts nothing, so toUTC must come first:
    // 10:00 at +02:00 becomes 08:00:00.000Z.
    return dateTime.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

QString isoText(const QDateTime& dateTime)
{
    // A time with a fixed offset takes the UTC branch: its instant is kept, its offset is not.
    return dateTime.timeSpec() == Qt::LocalTime ? localIsoText(dateTime) : utcIsoText(dateTime);
}

} // namespace Json
