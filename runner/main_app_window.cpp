/*
 * Opens the window centred at its default size, then lets the frame saved at the last close
 * override that. QSettings relies on the organization and application names, so they must be set
 * before the window is built.
 */
#include "main_app_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

namespace {
const QString kFrameKey = QStringLiteral("ZelkMainWindow/geometry");
}

MainAppWindow::MainAppWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Zelk"));
    setMinimumSize(kMinimumContentSize);
    resize(kContentSize);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), kContentSize);
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // With nothing saved the array is empty, the restore fails and the centred frame stays.
    restoreGeometry(QSettings().value(kFrameKey).toByteArray());
}

void MainAppWindow::closeEvent(QCloseEvent* event)
{
    QSettings().setValue(kFrameKey, saveGeometry());
    QMainWindow::closeEvent(event);
}
