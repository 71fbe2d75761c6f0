#pragma once
// Reads a JSON array of the server's records, one element at a time. An
// element that is no object or does not read is left out, and the reason
// logged: one odd element never empties a list. A value that is no array,
// or an array none of whose elements reads, throws JsonFormatError: an
// answer of which nothing can be read is no empty list.
#include "core/models/json_reader.h"

#include <QJsonArray>
#include <QList>
#include <exception>
#include <string>

namespace JsonList {
// Logs that element `index` of a list of `record` was left out, and why.
void leftOut(const char* record, qsizetype index, const std::exception& why);
// Throws JsonFormatError when a list of `elements` elements gave no record.
void requireSomeRead(const char* record, qsizetype elements, qsizetype read);
} // namespace JsonList

template <typename T, typename Read>
QList<T> readJsonList(const QJsonValue& body, const char* record, Read read)
{
    if (!body.isArray())
        throw JsonFormatError(std::string("the answer is not a list of ") + record);
    const QJsonArray array = body.toArray();
    QList<T> list;
    list.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        try {
            const QJsonValue row = array.at(i);
            if (!row.isObject())
                throw JsonFormatError("the element is not an object");
            list.append(read(row.toObject()));
        } catch (const JsonFormatError& error) {
            JsonList::leftOut(record, i, error);
        }
    }
    JsonList::requireSomeRead(record, array.size(), list.size());
    return list;
}

template <typename T> QList<T> readJsonList(const QJsonValue& body, const char* record)
{
    return readJsonList<T>(body, record, [](const QJsonObject& row) { return T::fromJson(row); });
}
