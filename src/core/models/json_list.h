#pragma once
// Reads a JSON array of records with T::fromJson. The whole read fails with
// JsonFormatError when the value is not an array, a row is not an object, or
// any row fails to read.
#include "core/models/json_reader.h"

#include <QJsonArray>
#include <QList>
#include <string>

template <typename T> QList<T> readJsonList(const QJsonValue& body, const char* record)
{
    if (!body.isArray())
        throw JsonFormatError(std::string("the answer is not a list of ") + record);
    QList<T> list;
    for (const QJsonValue& row : body.toArray()) {
        if (!row.isObject())
            throw JsonFormatError(std::string(record) + ": a row is not an object");
        list.append(T::fromJson(row.toObject()));
    }
    return list;
}
