#pragma once
// File pickers and the save dialog. Empty results mean the user cancelled.
#include <QString>
#include <QStringList>

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // `nameFilters` as Qt writes them, e.g. "Images (*.png *.jpg)".
    virtual QStringList openFiles(const QString& title, const QStringList& nameFilters, bool multiple) = 0;
    virtual QString saveFile(const QString& title, const QString& suggestedName, const QStringList& nameFilters) = 0;
};
