/*
 * Combines the state Qt reports with two desktop flags, window away and screen locked. state()
 * works out the result on demand and nothing stores it. Window and lock changes therefore take the
 * state before touching a flag and emit only if it differs afterwards, while report() emits each
 * time.
 */
#include "core/platform/app_lifecycle.h"

#include <QGuiApplication>
#include <QWindow>

AppLifecycle& AppLifecycle::instance()
{
    static AppLifecycle* lifecycle = new AppLifecycle;
    return *lifecycle;
}

// Qt's changes are followed only if the application object exists when instance() is first called.
AppLifecycle::AppLifecycle() : m_reported(QGuiApplication::applicationState())
{
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &AppLifecycle::report);
}

Qt::ApplicationState AppLifecycle::state() const
{
    const bool foreground = m_reported == Qt::ApplicationActive || m_reported == Qt::ApplicationInactive;
    // The flags override only a foreground state: Active with a minimised window reads Hidden,
    // while Suspended stays Suspended.
    return foreground && (m_windowAway || m_screenLocked) ? Qt::ApplicationHidden : m_reported;
}

void AppLifecycle::report(Qt::ApplicationState state)
{
    m_reported = state;
    emit stateChanged(this->state());
}

void AppLifecycle::watchWindow(QWindow* window)
{
    // Also drops the old window's destroyed handler, which would otherwise clear the new window
    // later.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    m_windowShown = false;
    if (window) {
        connect(window, &QWindow::visibleChanged, this, &AppLifecycle::followWindow);
        connect(window, &QWindow::windowStateChanged, this, &AppLifecycle::followWindow);
        connect(window, &QObject::destroyed, this, [this] {
            m_window = nullptr;
            // Back to "not shown yet", so a destroyed window does not count as away and leave the
            // application hidden.
            m_windowShown = false;
            followWindow();
        });
    }
    followWindow();
}

void AppLifecycle::followWindow()
{
    const Qt::ApplicationState before = state();
    const bool visible = m_window && m_window->isVisible();
    // A window not shown yet is the start, not a trip away.
    m_windowShown = m_windowShown || visible;
    // With no window, `visible` is false and the test stops before m_window is used. A window
    // shown and then hidden is away; a minimised one may still count as visible, hence the second
    // test.
    m_windowAway = m_windowShown && (!visible || m_window->windowStates().testFlag(Qt::WindowMinimized));
    announceIfChanged(before);
}

void AppLifecycle::setScreenLocked(bool locked)
{
    const Qt::ApplicationState before = state();
    m_screenLocked = locked;
    // Locking the screen while the window is already minimised changes nothing visible, so no
    // signal goes out.
    announceIfChanged(before);
}

void AppLifecycle::announceIfChanged(Qt::ApplicationState before)
{
    if (state() != before)
        emit stateChanged(state());
}
