#pragma once
// The application's lifecycle as one observable. Qt reports active and
// inactive; on the desktop the application is also in the background while its
// main window is minimised or hidden, or while the desktop session has locked
// its screen, and the state then reads hidden. A loss of focus alone is no
// trip away. Tests may report states themselves.
#include <QObject>
#include <QPointer>

class QWindow;

class AppLifecycle : public QObject {
    Q_OBJECT
  public:
    static AppLifecycle& instance();

    Qt::ApplicationState state() const;
    // Takes a new state from the system; listeners hear of every report,
    // repeated or not.
    void report(Qt::ApplicationState state);
    // The main window: minimised, or hidden once it has been shown, it puts
    // the application in the background. Replaces the window watched before.
    void watchWindow(QWindow* window);
    // The desktop session's screen lock, as the platform reports it.
    void setScreenLocked(bool locked);

  signals:
    void stateChanged(Qt::ApplicationState state);

  private:
    AppLifecycle();
    void followWindow();
    void announceIfChanged(Qt::ApplicationState before);

    Qt::ApplicationState m_reported;
    QPointer<QWindow> m_window;
    bool m_windowShown = false;
    bool m_windowAway = false;
    bool m_screenLocked = false;
};
