/*
 * Builds the text of an object by appending key and value pairs to one buffer, which stays without
 * braces until toJson adds them.
 */
#include "core/models/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
// The JSON text of one value, scalars included.
QByteArray valueText(const QJsonValue& value)
{
    // A QJsonDocument holds an array or an object, so a scalar is wrapped first: 5 becomes [5],
    // then 5. Keys pass through here too, which quotes and escapes them.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2); // without the brackets
}
} // namespace

OrderedJsonObject& OrderedJsonObject::add(const QString& key, const QJsonValue& value)
{
    return addRaw(key, valueText(value));
}

OrderedJsonObject& OrderedJsonObject::addRaw(const QString& key, const QByteArray& json)
{
    if (!m_text.isEmpty())
        m_text += ',';
    m_text += valueText(key) + ':' + json;
    return *this;
}

QByteArray OrderedJsonObject::toJson() const
{
    return '{' + m_text + '}';
}

QByteArray orderedJsonArray(const QList<QByteArray>& elements)
{
    return '[' + elements.join(',') + ']';
}
