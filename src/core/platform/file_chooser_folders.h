#pragma once
// Where the file choosers start: the folder last used for that kind of file
// while it still exists, else the user's Pictures (photos) or Documents
// folder, else the home folder. Never the program's working folder.
#include "core/platform/file_dialogs.h"

#include <QString>

namespace FileChooserFolders {
QString start(FileKind kind);
// Remembers the folder of `pickedPath` for the next chooser of that kind.
void remember(FileKind kind, const QString& pickedPath);
// The preferences key of a kind's last folder.
QString key(FileKind kind);
} // namespace FileChooserFolders
