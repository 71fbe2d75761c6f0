#pragma once
// File pickers and the save dialog. Empty results mean the user cancelled.
#include "core/utils/app_exception.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

// A picker failure that the platform reports with a machine code, such as
// "access_denied" when the user's system refuses access to the files.
class FileDialogError : public AppException {
  public:
    explicit FileDialogError(const QString& code) : AppException(code) {}
    const QString& code() const { return message(); }
};

// A picked file that exists but may not be read: this desktop's form of a refused access.
inline bool isRefusedPick(const QString& path)
{
    const QFileInfo file(path);
    return file.exists() && !file.isReadable();
}

// What a chooser is for: each kind starts in a folder of its own.
enum class FileKind { photos, documents };

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // `nameFilters` as Qt writes them, e.g. "Images (*.png *.jpg)". May throw FileDialogError.
    virtual QStringList openFiles(const QString& title, const QStringList& nameFilters, bool multiple,
                                  FileKind kind) = 0;
    // Starts among the documents.
    virtual QString saveFile(const QString& title, const QString& suggestedName, const QStringList& nameFilters) = 0;
};
