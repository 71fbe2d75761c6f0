/*
 * Turns the raw body into text or JSON, guided by the Content-Type header. Helpers split that
 * header into a lower-case media type and a charset. For JSON or untyped answers data tries to
 * parse first and falls back to text, so malformed JSON yields a string instead of an error.
 */
#include "core/network/http_response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

namespace {
QByteArray mimeType(const QByteArray& contentType)
{
    const qsizetype semicolon = contentType.indexOf(';');
    return (semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed().toLower();
}

QByteArray charsetOf(const QByteArray& contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    // Part 0 is the media type, so parameters start at 1.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts[i].trimmed();
        const qsizetype eq = part.indexOf('=');
        if (eq < 0 || part.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = part.mid(eq + 1).trimmed();
        // The size check keeps a lone quote from counting as both ends.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

bool isJsonType(const QByteArray& mime)
{
    return mime == "application/json" || mime.endsWith("+json");
}
} // namespace

QString HttpResponse::text() const
{
    const QByteArray contentType = headers.value("Content-Type");
    const QByteArray charset = charsetOf(contentType);
    if (charset.isEmpty())
        return mimeType(contentType) == "application/json" ? QString::fromUtf8(bytes)
                                                           : QString::fromLatin1(bytes);
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QJsonValue HttpResponse::data() const
{
    if (bytes.isEmpty())
        return QJsonValue::Null;
    const QByteArray mime = mimeType(headers.value("Content-Type"));
    if (mime.isEmpty() || isJsonType(mime)) {
        // Wrapped in an array so that a bare number or text parses too.
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson('[' + bytes + ']', &error);
        // The added brackets also make some bodies parse that are not one JSON value: 1,2 gives
        // two elements and blank space none. The count sends both to text.
        if (error.error == QJsonParseError::NoError && doc.array().size() == 1)
            return doc.array().first();
    }
    return text();
}
