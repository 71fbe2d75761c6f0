#pragma once
// Small format helpers of attachments: the MIME type of a picked file from its
// name, the file extension of a MIME type, and a file size in words.
#include <QString>

// From the extension after the last "."; "application/octet-stream" when unknown.
QString attachmentMimeType(const QString& fileName);
// "jpg", "png", "webp", "heic", "pdf", else "bin".
QString attachmentExtension(const QString& mimeType);
// "512 o", "2 Ko", "1,5 Mo" in French; "512 B", "2 KB", "1.5 MB" in English.
QString formatFileSize(qint64 bytes, const QString& languageCode);
