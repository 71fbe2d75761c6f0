/*
 * Starts a separate dbus-daemon, learns its address from its output and opens named connections to
 * it. A notification service double registers on one such connection, stores what clients send and
 * hands out ids.
 */
#include "support/notification_bus.h"

#include <QDBusMessage>

PrivateSessionBus::PrivateSessionBus()
{
    // --nofork keeps the daemon as this process's child, so terminate() reaches it;
    // --print-address writes the address that is read below.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                    QStringLiteral("--print-address")});
    if (!m_daemon.waitForStarted(5000))
        return;
    // Output may arrive in pieces, so this waits for a whole line. It gives up when 5 seconds pass
    // without new data or the daemon ends, leaving the address empty.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000))
        m_daemon.kill();
}

QDBusConnection PrivateSessionBus::connect(const QString& name) const
{
    // connectToBus() returns the existing connection for a known name, so the old one is dropped
    // first.
    QDBusConnection::disconnectFromBus(name);
    return QDBusConnection::connectToBus(m_address, name);
}

NotificationServerDouble::NotificationServerDouble(QDBusConnection bus) : m_bus(std::move(bus))
{
    m_registered = m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                        QDBusConnection::ExportAllSlots) &&
                   m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

NotificationServerDouble::~NotificationServerDouble()
{
    m_bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    m_bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
}

void NotificationServerDouble::invokeAction(uint id, const QString& action)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                     QStringLiteral("org.freedesktop.Notifications"),
                                                     QStringLiteral("ActionInvoked"));
    signal << id << action;
    m_bus.send(signal);
}

uint NotificationServerDouble::Notify(const QString& appName, uint replacesId, const QString&,
                                      const QString& summary, const QString& body, const QStringList& actions,
                                      const QVariantMap& hints, int)
{
    // A replacement keeps its id and leaves the counter alone: new, new, replace 1, new gives 1,
    // 2, 1, 3. Zero is never handed out because it means "replaces nothing".
    const uint id = replacesId != 0 ? replacesId : m_nextId++;
    notifies.append({id, replacesId, appName, summary, body, actions, hints});
    return id;
}

void NotificationServerDouble::CloseNotification(uint id)
{
    closed.append(id);
}

QStringList NotificationServerDouble::GetCapabilities()
{
    return capabilities;
}
