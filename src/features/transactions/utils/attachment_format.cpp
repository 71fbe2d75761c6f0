/*
 * Translates file names to MIME types, MIME types to extensions and byte counts to short texts.
 * The lookups ignore letter case and fall back to a generic answer; sizes move up a unit at each
 * step of 1024.
 */
#include "features/transactions/utils/attachment_format.h"

#include "core/localization/text_tables.h"

#include <cmath>

QString attachmentMimeType(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // "scan.v2.PDF" gives "pdf"; a name without a dot gives no extension and so the generic type.
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    if (extension == u"jpg" || extension == u"jpeg")
        return QStringLiteral("image/jpeg");
    if (extension == u"png")
        return QStringLiteral("image/png");
    if (extension == u"webp")
        return QStringLiteral("image/webp");
    // Both spellings share one type, so a .heif file gets "heic" back from attachmentExtension.
    if (extension == u"heic" || extension == u"heif")
        return QStringLiteral("image/heic");
    if (extension == u"pdf")
        return QStringLiteral("application/pdf");
    return QStringLiteral("application/octet-stream");
}

QString attachmentExtension(const QString& mimeType)
{
    const QString mime = mimeType.toLower();
    if (mime == u"image/jpeg")
        return QStringLiteral("jpg");
    if (mime == u"image/png")
        return QStringLiteral("png");
    if (mime == u"image/webp")
        return QStringLiteral("webp");
    if (mime == u"image/heic")
        return QStringLiteral("heic");
    if (mime == u"application/pdf")
        return QStringLiteral("pdf");
    return QStringLiteral("bin");
}

QString formatFileSize(qint64 bytes, const QString& languageCode)
{
    const bool french = languageCode.toLower().startsWith(u"fr");
    if (bytes < 1024)
        return QString::number(bytes) + u' ' + zelkText(french, QStringLiteral("b"));
    const double k = double(bytes) / 1024;
    if (k < 1024)
        return QString::number(qint64(std::round(k))) + u' ' + zelkText(french, QStringLiteral("kb"));
    // 1572864 bytes are 1536 k and print as 1.5; 2097152 bytes print as 2.0, cut to 2.
    QString m = QString::number(k / 1024, 'f', 1);
    if (m.endsWith(QStringLiteral(".0")))
        m.chop(2);
    // QString::number writes a dot whatever the locale, so the comma is put in last, after the
    // ".0" test.
    if (french)
        m.replace(u'.', u',');
    return m + u' ' + zelkText(french, QStringLiteral("mb"));
}
