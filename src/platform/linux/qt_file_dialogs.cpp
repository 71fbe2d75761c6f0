#include "platform/linux/qt_file_dialogs.h"

#include <QApplication>
#include <QFileDialog>

QStringList QtFileDialogs::openFiles(const QString& title, const QStringList& nameFilters, bool multiple,
                                     FileKind kind)
{
    QWidget* parent = QApplication::activeWindow();
    const QString filter = nameFilters.join(QStringLiteral(";;"));
    const QString start = m_folders.start(kind);
    QStringList picked;
    if (multiple) {
        picked = QFileDialog::getOpenFileNames(parent, title, start, filter);
    } else if (const QString path = QFileDialog::getOpenFileName(parent, title, start, filter);
               !path.isEmpty()) {
        picked = {path};
    }
    if (!picked.isEmpty())
        m_folders.remember(kind, picked.front());
    return picked;
}

QString QtFileDialogs::saveFile(const QString& title, const QString& suggestedName, const QStringList& nameFilters)
{
    const QString start = m_folders.start(FileKind::documents);
    const QString path =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), title, start + u'/' + suggestedName,
                                     nameFilters.join(QStringLiteral(";;")));
    m_folders.remember(FileKind::documents, path);
    return path;
}
