/*
 * Percent-encodes keys and values alike before joining them, so the only bare "=" and "&" are the
 * separators.
 */
#include "core/network/url_encoding.h"

#include <QUrl>

QString UrlEncoding::segment(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString UrlEncoding::query(const QList<QPair<QString, QString>>& items)
{
    QStringList parts;
    for (const auto& [key, value] : items)
        parts.append(segment(key) + u'=' + segment(value));
    return parts.join(u'&');
}
