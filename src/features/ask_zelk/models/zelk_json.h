#pragma once
// Reading rules shared by the assistant's records.
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace ZelkJson {
// Any value as text: 42 gives "42", a missing or null value gives "null".
QString idText(const QJsonValue& value);

// Absent or null gives an empty list; anything but an array of objects throws
// JsonFormatError.
template <typename T> QList<T> list(const QJsonObject& json, const char* key, const char* record);
} // namespace ZelkJson
