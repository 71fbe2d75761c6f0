#pragma once
// The tolerant field rules shared by the place records: a value that does not
// read becomes nothing instead of failing the record.
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <optional>

namespace PlaceFields {
// The value of `key`, or of `alternative` when the first is missing or null.
QJsonValue firstOf(const QJsonObject& json, const char* key, const char* alternative = nullptr);
// An integer as is, another number truncated toward zero, a text holding a
// decimal integer; anything else is nothing.
std::optional<qint64> number(const QJsonValue& value);
// A number, or a text that parses as one.
std::optional<double> decimal(const QJsonValue& value);
// Any non-null value as trimmed text; an empty result is nothing.
std::optional<QString> text(const QJsonValue& value);
// Any value as untrimmed text; missing or null gives the empty text.
QString plainText(const QJsonValue& value);
// An ISO-8601 text, in local time.
std::optional<QDateTime> date(const QJsonValue& value);
} // namespace PlaceFields
