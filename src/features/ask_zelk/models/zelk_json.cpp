/*
 * Turns loosely typed ids into text and JSON arrays into lists of records. list() hands each
 * element to the record's own fromJson(), so one that throws ends the whole read and no partial
 * list is returned.
 */
#include "features/ask_zelk/models/zelk_json.h"

#include "core/models/json_reader.h"
#include "features/ask_zelk/models/zelk_message.h"

namespace ZelkJson {
QString idText(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("null");
    return Json::toText(value);
}

template <typename T> QList<T> list(const QJsonObject& json, const char* key, const char* record)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return {};
    const JsonReader r(json, record);
    if (!value.isArray())
        r.fail({key}, "is not a list");
    QList<T> items;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject())
            r.fail({key}, "holds an element that is not an object");
        items.append(T::fromJson(element.toObject()));
    }
    return items;
}

// The template's body is visible only here, so each record type read elsewhere needs its own
// instantiation line or linking fails.
template QList<ZelkMessage> list<ZelkMessage>(const QJsonObject&, const char*, const char*);
template QList<ZelkMessageReaction> list<ZelkMessageReaction>(const QJsonObject&, const char*, const char*);
} // namespace ZelkJson
