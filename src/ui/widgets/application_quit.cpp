#include "ui/widgets/application_quit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {
// Sees the keys of every window: a shortcut of the main window would be shut
// out by an application-modal dialog.
class QuitKey : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Q || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
            return false;
        ApplicationQuit::quit();
        return true;
    }
};
} // namespace

namespace ApplicationQuit {

void install()
{
    static QPointer<QObject> filter;
    if (filter || !qApp)
        return;
    filter = new QuitKey(qApp);
    qApp->installEventFilter(filter);
}

void quit()
{
    // A window that closes may ask to quit again (a blocking dialog's close does).
    static bool quitting = false;
    if (quitting)
        return;
    quitting = true;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->parentWidget())
            window->close();
    }
    QCoreApplication::quit();
    quitting = false;
}

} // namespace ApplicationQuit
