/*
 * Declares file choosers that begin in the folder FileChooserFolders suggests for the kind of file
 * and report the pick back to it, so the next one starts there.
 */
#pragma once
#include "core/platform/file_dialogs.h"
#include "platform/linux/file_chooser_folders.h"

class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(std::shared_ptr<PreferencesStore> preferences) : m_folders(std::move(preferences)) {}
    QStringList openFiles(const QString& title, const QStringList& nameFilters, bool multiple,
                          FileKind kind) override;
    QString saveFile(const QString& title, const QString& suggestedName, const QStringList& nameFilters) override;

private:
    FileChooserFolders m_folders;
};
