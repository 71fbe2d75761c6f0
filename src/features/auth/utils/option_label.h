#pragma once
// The label of a server option whose `value` maps language codes to labels:
// the current language's, else the English one, else the first, else empty.
#include <QMap>
#include <QString>

inline QString optionLabel(const QMap<QString, QString>& value, const QString& languageCode)
{
    if (value.contains(languageCode))
        return value.value(languageCode);
    if (value.contains(QStringLiteral("en")))
        return value.value(QStringLiteral("en"));
    return value.isEmpty() ? QString() : value.first();
}
