/*
 * Writes through QSaveFile, which touches the target only when commit succeeds.
 */
#include "core/utils/atomic_file.h"

#include "core/utils/app_exception.h"

#include <QFileInfo>
#include <QSaveFile>

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Always throws, so no step runs after a failed one.
    const auto fail = [&] {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw AppException(QStringLiteral("Could not write %1: %2").arg(QFileInfo(path).fileName(), reason));
    };
    if (!file.open(QIODevice::WriteOnly))
        fail();
    // A short write counts as a failure too.
    if (file.write(bytes) != bytes.size())
        fail();
    if (!file.commit())
        fail();
}
