#pragma once
#include "core/platform/file_dialogs.h"

class QtFileDialogs : public FileDialogs {
public:
    QStringList openFiles(const QString& title, const QStringList& nameFilters, bool multiple,
                          FileKind kind) override;
    QString saveFile(const QString& title, const QString& suggestedName, const QStringList& nameFilters) override;
};
