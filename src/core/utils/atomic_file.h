#pragma once
// Writes a whole file or nothing: the bytes go to a temporary file beside the
// target, which then replaces it, so a failure never leaves a half-written or
// stale mix behind. An existing file is replaced whatever it held.
#include <QByteArray>
#include <QString>

// Throws AppException naming the file and the system's reason on failure.
void writeFileAtomically(const QString& path, const QByteArray& bytes);
