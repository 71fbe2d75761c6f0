#include "ui/kit/desk_shortcuts.h"

QKeySequence deskActivator(Qt::Key key)
{
    // Qt::CTRL is the Command key on macOS.
    return QKeySequence(QKeyCombination(Qt::ControlModifier, key));
}

QString deskShortcutLabel(const QString& text)
{
    return QKeySequence(QStringLiteral("Ctrl+") + text, QKeySequence::PortableText)
        .toString(QKeySequence::NativeText);
}
