#pragma once
// logind on a private bus: it answers GetSessionByPID with one session's path
// and sends that session's Lock, Unlock and LockedHint changes on request.
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>

class LoginManagerDouble : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
  public:
    static inline const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/_7");

    // Registers on `bus` as org.freedesktop.login1; false when it could not.
    explicit LoginManagerDouble(QDBusConnection bus);
    ~LoginManagerDouble() override;
    bool isRegistered() const { return m_registered; }

    // Signals of the session at `path` (this process's one by default).
    void lock(const QString& path = kSessionPath);
    void unlock(const QString& path = kSessionPath);
    void setLockedHint(bool locked, const QString& path = kSessionPath);

    int sessionQueries = 0;

  public slots:
    QDBusObjectPath GetSessionByPID(uint pid);

  private:
    void sendSessionSignal(const QString& path, const QString& name);

    QDBusConnection m_bus;
    bool m_registered = false;
};
