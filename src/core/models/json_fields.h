#pragma once
// Typed reads of JSON members for the record readers. "Require" reads throw
// JsonReadError when the member is missing, null or of another type;
// "optional" reads give nothing for a missing or null member and throw for
// another type. Integers accept any whole JSON number (7.0 reads as 7).
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <optional>

namespace JsonFields {
QJsonObject requireObject(const QJsonValue& value, const char* record);
QJsonArray requireArray(const QJsonValue& value, const char* record);

qint64 requireInt(const QJsonObject& object, const char* key, const char* record);
std::optional<qint64> optionalInt(const QJsonObject& object, const char* key, const char* record);
QString requireString(const QJsonObject& object, const char* key, const char* record);
std::optional<QString> optionalString(const QJsonObject& object, const char* key, const char* record);
bool requireBool(const QJsonObject& object, const char* key, const char* record);
std::optional<bool> optionalBool(const QJsonObject& object, const char* key, const char* record);
QDateTime requireDateTime(const QJsonObject& object, const char* key, const char* record);
std::optional<QDateTime> optionalDateTime(const QJsonObject& object, const char* key, const char* record);
// A map of texts, such as labels by language code.
QMap<QString, QString> requireTextMap(const QJsonObject& object, const char* key, const char* record);

// ISO-8601: with "Z" or an offset the result is UTC, without either it is
// local time; invalid text gives an invalid QDateTime.
QDateTime parseIsoDateTime(const QString& text);
// With milliseconds, and "Z" for a UTC time; local times carry no suffix.
QString formatIsoDateTime(const QDateTime& value);

template <typename T>
QJsonValue orNull(const std::optional<T>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
QJsonValue orNull(const std::optional<QDateTime>& value);
} // namespace JsonFields
