#pragma once
// Outside values placed in a URL: every path segment and query value is
// percent-encoded, so that "/", "?", "&", "+" or "#" in them stay data.
#include <QList>
#include <QPair>
#include <QString>

namespace UrlEncoding {
// One path segment, every character outside the unreserved set encoded.
QString segment(const QString& value);
// "a=1&b=x%20y" from the pairs, in order.
QString query(const QList<QPair<QString, QString>>& items);
} // namespace UrlEncoding
