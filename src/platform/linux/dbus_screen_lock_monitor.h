#pragma once
// The desktop session's screen lock over D-Bus: the screensaver's ActiveChanged
// on the session bus (org.freedesktop.ScreenSaver, org.gnome.ScreenSaver) and
// logind's Lock, Unlock and LockedHint for this process's session on the system
// bus. A bus or service that is absent simply never reports.
#include "core/platform/screen_lock_monitor.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class DBusScreenLockMonitor : public QObject, public ScreenLockMonitor {
    Q_OBJECT
  public:
    explicit DBusScreenLockMonitor(QDBusConnection sessionBus = QDBusConnection::sessionBus(),
                                   QDBusConnection systemBus = QDBusConnection::systemBus());

    void start(std::function<void(bool locked)> onChange) override;

  private slots:
    void onScreenSaverActiveChanged(bool active);
    void onSessionLock();
    void onSessionUnlock();
    void onSessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                    const QStringList& invalidated);

  private:
    void followSession(const QString& path);
    void update(bool screenSaver, bool session);

    QDBusConnection m_sessionBus;
    QDBusConnection m_systemBus;
    std::function<void(bool)> m_onChange;
    bool m_screenSaverActive = false;
    bool m_sessionLocked = false;
};
