#include "platform/linux/qt_file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QStandardPaths>

QStringList QtFileDialogs::openFiles(const QString& title, const QStringList& nameFilters, bool multiple)
{
    QWidget* parent = QApplication::activeWindow();
    const QString filter = nameFilters.join(QStringLiteral(";;"));
    if (multiple)
        return QFileDialog::getOpenFileNames(parent, title, QString(), filter);
    const QString path = QFileDialog::getOpenFileName(parent, title, QString(), filter);
    return path.isEmpty() ? QStringList() : QStringList{path};
}

QString QtFileDialogs::saveFile(const QString& title, const QString& suggestedName, const QStringList& nameFilters)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, dir + u'/' + suggestedName,
                                        nameFilters.join(QStringLiteral(";;")));
}
