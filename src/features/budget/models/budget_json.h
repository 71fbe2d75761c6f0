#pragma once
// The reading rules of the budget records. Each reader throws JsonFormatError
// naming the record and the key on the first value that breaks its rule.
#include "core/models/json_reader.h"

#include <QJsonObject>
#include <QList>

namespace BudgetJson {
// A JSON number, truncated toward zero (2.7 gives 2).
qint64 whole(const QJsonObject& json, const char* record, const char* key);
// Absent or null gives nothing; otherwise as whole.
std::optional<qint64> optionalWhole(const QJsonObject& json, const char* record, const char* key);
// A number as is, a text parsed as a number (a text that is none fails), and
// anything else (absent, null, a flag) 0.
double flexible(const QJsonObject& json, const char* record, const char* key);
QString text(const QJsonObject& json, const char* record, const char* key);
bool flag(const QJsonObject& json, const char* record, const char* key);
// An ISO 8601 text: with a zone designator an instant in UTC, without one a
// local date-time.
QDateTime date(const QJsonObject& json, const char* record, const char* key);
std::optional<QDateTime> optionalDate(const QJsonObject& json, const char* record, const char* key);
// Absent or null gives the empty list; otherwise an array of whole numbers.
QList<qint64> wholeList(const QJsonObject& json, const char* record, const char* key);
// Absent or null gives nothing; otherwise an object.
std::optional<QJsonObject> optionalObject(const QJsonObject& json, const char* record, const char* key);

// Milliseconds always; "Z" after UTC values, nothing after local ones.
QString dateText(const QDateTime& dateTime);
} // namespace BudgetJson
