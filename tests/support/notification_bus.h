#pragma once
// A private D-Bus session bus for one test program (dbus-daemon started here
// and stopped with the fixture), and a notification service double that
// registers on it as org.freedesktop.Notifications, records every Notify and
// CloseNotification call and can report a tap (ActionInvoked).
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class PrivateSessionBus {
  public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    QString address() const { return m_address; }
    // A new connection of this bus, as a separate peer named `name`.
    QDBusConnection connect(const QString& name) const;

  private:
    QProcess m_daemon;
    QString m_address;
};

struct RecordedNotify {
    uint id = 0;
    uint replacesId = 0;
    QString appName;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
};

class NotificationServerDouble : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    // Registers on `bus`; false when the name or the object could not be taken.
    explicit NotificationServerDouble(QDBusConnection bus);
    ~NotificationServerDouble() override;
    bool isRegistered() const { return m_registered; }

    // Sends ActionInvoked(id, action) as the service does when a notice is clicked.
    void invokeAction(uint id, const QString& action = QStringLiteral("default"));

    QList<RecordedNotify> notifies;
    QList<uint> closed;
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};

  public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();

  private:
    QDBusConnection m_bus;
    bool m_registered = false;
    uint m_nextId = 1;
};
