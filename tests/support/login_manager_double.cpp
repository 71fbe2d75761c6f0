/*
 * Plays a login service on the given bus connection: incoming method calls reach the exported
 * slot, and the test's calls go out as D-Bus signals. The object and the service name stay
 * registered for as long as this double lives.
 */
#include "support/login_manager_double.h"

#include <QDBusMessage>
#include <QVariantMap>

namespace {
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
} // namespace

LoginManagerDouble::LoginManagerDouble(QDBusConnection bus) : m_bus(std::move(bus))
{
    // The object goes first, so a client that sees the name appear can call it at once. If it
    // fails, the name is not requested.
    m_registered = m_bus.registerObject(kManagerPath, this, QDBusConnection::ExportAllSlots) &&
                   m_bus.registerService(kService);
}

LoginManagerDouble::~LoginManagerDouble()
{
    m_bus.unregisterService(kService);
    m_bus.unregisterObject(kManagerPath);
}

QDBusObjectPath LoginManagerDouble::GetSessionByPID(uint)
{
    // The pid is ignored: every caller gets the same session.
    ++sessionQueries;
    return QDBusObjectPath(kSessionPath);
}

void LoginManagerDouble::lock(const QString& path)
{
    sendSessionSignal(path, QStringLiteral("Lock"));
}

void LoginManagerDouble::unlock(const QString& path)
{
    sendSessionSignal(path, QStringLiteral("Unlock"));
}

void LoginManagerDouble::setLockedHint(bool locked, const QString& path)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // PropertiesChanged carries the interface, the changed values and the invalidated names, in
    // that order.
    signal << kSessionInterface << QVariantMap{{QStringLiteral("LockedHint"), locked}} << QStringList();
    m_bus.send(signal);
}

void LoginManagerDouble::sendSessionSignal(const QString& path, const QString& name)
{
    m_bus.send(QDBusMessage::createSignal(path, kSessionInterface, name));
}
