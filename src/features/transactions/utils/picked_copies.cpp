/*
 * Gives each picked copy a folder with a random name under one root, and deletes that folder with
 * the copy.
 */
#include "features/transactions/utils/picked_copies.h"

#include "core/utils/private_directory.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace {
QString pickedRoot()
{
    return QDir::cleanPath(PrivateDirectory::transactionFiles() + QStringLiteral("/picked"));
}
} // namespace

QString PickedCopies::newFolder()
{
    return PrivateDirectory::ensure(pickedRoot() + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces));
}

void PickedCopies::remove(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString folder = QFileInfo(QDir::cleanPath(path)).path();
    // The whole folder goes, so the file must sit exactly two levels below the root; one directly
    // in the root, or deeper, stays.
    if (QFileInfo(folder).path() != pickedRoot())
        return;
    PrivateDirectory::remove(folder);
}

void PickedCopies::remove(const QList<LocalAttachment>& files)
{
    for (const LocalAttachment& file : files)
        remove(file.path);
}
