#pragma once
// Desktop keyboard shortcuts: the platform's command modifier (Command on
// macOS, Ctrl elsewhere) with a key, and their labels in the platform's own
// notation ("⌘1" on macOS, "Ctrl+1" on Linux).
#include <QKeySequence>
#include <QString>

QKeySequence deskActivator(Qt::Key key);
QString deskShortcutLabel(const QString& text);
