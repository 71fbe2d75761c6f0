/*
 * Collects file parts and turns them into a Qt multipart body on request. Adding a part opens
 * nothing: a file is opened in build, so an unreadable path shows up there. The list stays
 * unchanged by build, so each call makes a fresh body with its own open files.
 */
#include "core/network/multipart_form.h"

#include "core/utils/app_exception.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkRequest>

namespace {
// Quotes a parameter of Content-Disposition; a quote or line break in a name
// would otherwise end the header.
QByteArray quoted(const QString& value)
{
    QByteArray out = value.toUtf8();
    // Backslashes go first; otherwise the one added before a quote would itself be doubled. As
    // written, a"b becomes a\"b.
    out.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', ' ').replace('\n', ' ');
    return '"' + out + '"';
}
} // namespace

void MultipartForm::addBytes(const QString& field, const QString& fileName, const QByteArray& contentType,
                             const QByteArray& bytes)
{
    m_parts.append({field, fileName, contentType, bytes, {}});
}

void MultipartForm::addFile(const QString& field, const QString& fileName, const QByteArray& contentType,
                            const QString& path)
{
    m_parts.append({field, fileName, contentType, {}, path});
}

QHttpMultiPart* MultipartForm::build(QObject* parent) const
{
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType, parent);
    for (const FilePart& part : m_parts) {
        QHttpPart http;
        http.setRawHeader("Content-Disposition",
                          "form-data; name=" + quoted(part.field) + "; filename=" + quoted(part.fileName));
        http.setRawHeader("Content-Type", part.contentType);
        if (part.path.isEmpty()) {
            http.setBody(part.bytes);
        } else {
            // setBodyDevice does not take ownership, so the multipart is the file's parent and
            // keeps it open while the body is read.
            auto* file = new QFile(part.path, multipart);
            if (!file->open(QIODevice::ReadOnly)) {
                // Also deletes the files opened for earlier parts.
                delete multipart;
                throw AppException(QStringLiteral("Cannot read the file to upload"));
            }
            http.setBodyDevice(file);
        }
        multipart->append(http);
    }
    return multipart;
}
