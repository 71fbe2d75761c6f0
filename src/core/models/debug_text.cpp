/*
 * Formats the two value types that need more than a one-line conversion, dates and text maps.
 */
#include "core/models/debug_text.h"

#include "core/models/json_reader.h"

DebugText& DebugText::field(const char* name, const QDateTime& value)
{
    return add(name, Json::isoText(value));
}

DebugText& DebugText::field(const char* name, const QMap<QString, QString>& value)
{
    QStringList entries;
    // QMap iterates in key order, so equal maps print alike.
    for (auto it = value.begin(); it != value.end(); ++it)
        entries.append(it.key() + QStringLiteral(": ") + it.value());
    return add(name, u'{' + entries.join(QStringLiteral(", ")) + u'}');
}
