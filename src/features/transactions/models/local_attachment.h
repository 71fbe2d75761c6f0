#pragma once
// A file picked on this computer and not uploaded yet.
#include <QString>

struct LocalAttachment {
    QString path;
    QString name; // shown and sent
    qint64 size = 0;
    QString mimeType;
};
