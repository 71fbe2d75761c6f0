/*
 * Chooses a starting folder by trying candidates in turn, and saves a new one after a pick.
 * start() and remember() meet in one preferences entry per kind, named by key(). Without a
 * preferences store, start() goes straight to the standard folders and remember() does nothing.
 */
#include "core/platform/file_chooser_folders.h"

#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}
} // namespace

// These names are stored between runs; changing one loses the folder remembered under it.
QString FileChooserFolders::key(FileKind kind)
{
    return kind == FileKind::photos ? QStringLiteral("file_chooser_folder_photos")
                                    : QStringLiteral("file_chooser_folder_documents");
}

QString FileChooserFolders::start(FileKind kind)
{
    if (const auto& preferences = Platform::current().preferences) {
        // A missing entry becomes an empty string, which isFolder() refuses.
        const QString last = preferences->getString(key(kind)).value_or(QString());
        if (isFolder(last))
            return last;
    }
    const QString standard = QStandardPaths::writableLocation(
        kind == FileKind::photos ? QStandardPaths::PicturesLocation : QStandardPaths::DocumentsLocation);
    // The desktop names the folder even where it was never made.
    return isFolder(standard) ? standard : QDir::homePath();
}

void FileChooserFolders::remember(FileKind kind, const QString& pickedPath)
{
    const auto& preferences = Platform::current().preferences;
    if (!preferences || pickedPath.isEmpty())
        return;
    // Takes the parent from the path alone, so /home/u/a/b.png gives /home/u/a even if the file
    // does not exist yet.
    const QString folder = QFileInfo(pickedPath).absolutePath();
    if (!isFolder(folder))
        return;
    preferences->setValue(key(kind), folder);
    preferences->sync();
}
