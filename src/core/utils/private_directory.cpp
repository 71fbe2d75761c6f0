/*
 * Names, prepares and deletes private folders, looking at what already stands at the path before
 * touching it. Both ensure and remove test for a symbolic link first, because exists() and isDir()
 * answer for the link's target.
 */
#include "core/utils/private_directory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

namespace {
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
}

QString PrivateDirectory::transactionFiles()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/transaction-files");
}

QString PrivateDirectory::ensure(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        throw std::runtime_error("refusing a private folder that is a symbolic link");
    if (info.exists() && !info.isDir())
        throw std::runtime_error("the private folder's path is taken by a file");
    if (!info.exists() && !QDir().mkpath(path))
        throw std::runtime_error("could not create a private folder");
    // Applied to a folder that already existed too, narrowing any wider permissions it had.
    if (!QFile::setPermissions(path, kOwnerOnly))
        throw std::runtime_error("could not make a folder private");
    return path;
}

bool PrivateDirectory::remove(const QString& path)
{
    const QFileInfo info(path);
    // A dangling link counts as not existing, so it must be caught before the test below reports
    // the path as empty.
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return QFile::remove(path);
    if (!info.exists())
        return true;
    return QDir(path).removeRecursively();
}
