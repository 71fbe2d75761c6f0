#include "platform/linux/qt_file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

namespace {
// The application's style sheet draws its own buttons and fields; the chooser
// keeps Qt's plain controls in the palette's colours.
const QString kQtLook = QStringLiteral(
    "QFileDialog{background:palette(window);color:palette(window-text);}"
    "QFileDialog QPushButton{background:palette(button);color:palette(button-text);font-size:13px;"
    "font-weight:400;border:1px solid palette(mid);border-radius:4px;padding:5px 14px;min-width:64px;}"
    "QFileDialog QPushButton:hover{background:palette(midlight);}"
    "QFileDialog QPushButton:default{border-color:palette(highlight);}"
    "QFileDialog QPushButton:disabled{color:palette(mid);}"
    "QFileDialog QToolButton{background:transparent;border:none;padding:2px;}"
    "QFileDialog QLineEdit,QFileDialog QComboBox{background:palette(base);color:palette(text);font-size:13px;"
    "border:1px solid palette(mid);border-radius:3px;padding:3px 6px;}"
    "QFileDialog QLineEdit:focus,QFileDialog QComboBox:focus{border:1px solid palette(highlight);"
    "padding:3px 6px;}");

// Room for the names, sizes and dates of a folder: most of the window, within bounds.
QSize chooserSize(const QWidget* parent)
{
    QSize room = parent ? parent->size() : QSize(1280, 800);
    if (const QScreen* screen = parent ? parent->screen() : QApplication::primaryScreen())
        room = room.boundedTo(screen->availableSize());
    return QSize(qBound(640, room.width() * 4 / 5, 1000), qBound(420, room.height() * 4 / 5, 680));
}

// Runs one chooser over the active window, in `folder` with `name` filled in;
// the chosen paths, or none when cancelled.
QStringList runChooser(const QString& title, const QString& folder, const QString& name,
                       const QStringList& nameFilters, QFileDialog::FileMode mode,
                       QFileDialog::AcceptMode accept)
{
    QWidget* parent = QApplication::activeWindow();
    QFileDialog dialog(parent, title, folder);
    dialog.setObjectName(QStringLiteral("zelkFileChooser"));
    dialog.setNameFilters(nameFilters);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    dialog.setStyleSheet(kQtLook);
    if (!name.isEmpty())
        dialog.selectFile(name);
    dialog.resize(chooserSize(parent));
    // Sizes, kinds and dates are as wide as what they show; the names get the rest.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}
} // namespace

QStringList QtFileDialogs::openFiles(const QString& title, const QStringList& nameFilters, bool multiple,
                                     FileKind kind)
{
    const QStringList picked = runChooser(title, m_folders.start(kind), QString(), nameFilters,
                                          multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile,
                                          QFileDialog::AcceptOpen);
    if (!picked.isEmpty())
        m_folders.remember(kind, picked.front());
    return picked;
}

QString QtFileDialogs::saveFile(const QString& title, const QString& suggestedName,
                                const QStringList& nameFilters)
{
    const QStringList chosen = runChooser(title, m_folders.start(FileKind::documents), suggestedName,
                                          nameFilters, QFileDialog::AnyFile, QFileDialog::AcceptSave);
    const QString path = chosen.value(0);
    m_folders.remember(FileKind::documents, path);
    return path;
}
