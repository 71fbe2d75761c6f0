/*
 * Chooses a start folder for each kind of file and records the folder of the last pick. start()
 * reads the entry that remember() wrote under the same key() and falls back when it is unusable.
 * Without a preferences store nothing is remembered.
 */
#include "platform/linux/file_chooser_folders.h"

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

FileChooserFolders::FileChooserFolders(std::shared_ptr<PreferencesStore> preferences)
    : m_preferences(std::move(preferences))
{
}

QString FileChooserFolders::key(FileKind kind)
{
    // These strings name stored entries; changing one loses the folder remembered under it.
    return kind == FileKind::photos ? QStringLiteral("file_chooser_folder_photos")
                                    : QStringLiteral("file_chooser_folder_documents");
}

QString FileChooserFolders::start(FileKind kind) const
{
    if (m_preferences) {
        const QVariant last = m_preferences->value(key(kind));
        // A missing entry or one of another type is passed over, as is a folder deleted since.
        if (last.typeId() == QMetaType::QString && isFolder(last.toString()))
            return last.toString();
    }
    const QString standard = QStandardPaths::writableLocation(
        kind == FileKind::photos ? QStandardPaths::PicturesLocation : QStandardPaths::DocumentsLocation);
    // The desktop names the folder even where it was never made.
    return isFolder(standard) ? standard : QDir::homePath();
}

void FileChooserFolders::remember(FileKind kind, const QString& pickedPath)
{
    if (!m_preferences || pickedPath.isEmpty())
        return;
    // Only the folder must exist: "/home/u/new.pdf" gives "/home/u" even if the file is not there.
    const QString folder = QFileInfo(pickedPath).absolutePath();
    if (!isFolder(folder))
        return;
    m_preferences->setValue(key(kind), folder);
    m_preferences->sync();
}
