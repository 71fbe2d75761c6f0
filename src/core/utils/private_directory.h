#pragma once
// Folders for the app's temporary and cache files: under the user's own cache
// location with owner-only permissions, never in the shared temporary folder.
#include <QString>

class PrivateDirectory {
  public:
    // The cache of downloaded attachments.
    static QString transactionFiles();
    // Creates `path` (with parents) readable by the owner only and returns it.
    // Throws std::runtime_error when it cannot, or when the path is a symbolic link.
    static QString ensure(const QString& path);
    // Deletes `path` with its contents; a symbolic link is removed, never
    // followed. True when nothing is left at `path`.
    static bool remove(const QString& path);
};
