#pragma once
// The tolerant readers every goal record uses: a missing or ill-typed scalar
// gives the field's default, never a failure. Only a list field that holds
// something other than a list makes a record unreadable (JsonFormatError).
#include "core/models/json_reader.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <functional>

namespace GoalFields {
// Integers unchanged, other numbers truncated toward zero, whole decimal texts parsed; else 0.
qint64 toInt(const QJsonValue& value);
// Numbers, and texts that read as decimal numbers; else 0.
double toDouble(const QJsonValue& value);
std::optional<double> toDoubleOrNull(const QJsonValue& value);
// The value's text; absent (or null) gives `fallback`.
QString toText(const QJsonValue& value, const QString& fallback = {});
// The value's text, untrimmed; none when absent or empty.
std::optional<QString> toStringOrNull(const QJsonValue& value);
// An ISO 8601 text, in local time.
std::optional<QDateTime> toDate(const QJsonValue& value);
// The calendar day written in the first 10 characters ("YYYY-MM-DD"); the rest
// (time, zone) is ignored, so the day is the same on every machine.
std::optional<QDate> toDay(const QJsonValue& value);

// Null or absent gives an empty list; each object element is read in order and
// other elements are skipped; any other value throws JsonFormatError.
template <typename T>
QList<T> toList(const QJsonValue& value, const char* field, const std::function<T(const QJsonObject&)>& read)
{
    if (value.isNull() || value.isUndefined())
        return {};
    if (!value.isArray())
        throw JsonFormatError(std::string(field) + " is not a list");
    QList<T> items;
    for (const QJsonValue& element : value.toArray()) {
        if (element.isObject())
            items.append(read(element.toObject()));
    }
    return items;
}
} // namespace GoalFields

namespace GoalFields {
// The shortest text that reads back as the same double, always with a decimal
// part ("150000.0", "0.1"): how amounts go on the wire and into signatures.
QString doubleText(double value);
} // namespace GoalFields
