#pragma once
// Where the file choosers start: the folder last used for that kind of file
// while it still exists, else the user's Pictures (photos) or Documents
// folder, else the home folder. Never the program's working folder. The last
// folders are kept in the preferences store.
#include "core/platform/file_dialogs.h"

#include <QString>
#include <memory>

class PreferencesStore;

class FileChooserFolders {
  public:
    explicit FileChooserFolders(std::shared_ptr<PreferencesStore> preferences);

    QString start(FileKind kind) const;
    // Remembers the folder of `pickedPath` for the next chooser of that kind.
    void remember(FileKind kind, const QString& pickedPath);
    // The preferences key of a kind's last folder.
    static QString key(FileKind kind);

  private:
    std::shared_ptr<PreferencesStore> m_preferences;
};
