/*
 * Merges two sources into one locked state: screen saver signals on the session bus and the login
 * session's signals on the system bus. The slots pass their own half with the other half unchanged
 * to update, which calls the callback when the combined state flips. start connects the screen
 * savers at once, but the login session only after its path has come back from an asynchronous
 * call.
 */
#include "platform/linux/dbus_screen_lock_monitor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kLoginSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kLockedHint = QStringLiteral("LockedHint");

struct ScreenSaver {
    QString path;
    QString interface;
};
// KDE answers on both freedesktop paths, GNOME on its own name.
const ScreenSaver kScreenSavers[] = {
    {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver")},
    {QStringLiteral("/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver")},
    {QStringLiteral("/org/gnome/ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver")},
};
} // namespace

DBusScreenLockMonitor::DBusScreenLockMonitor(QDBusConnection sessionBus, QDBusConnection systemBus)
    : m_sessionBus(std::move(sessionBus)), m_systemBus(std::move(systemBus))
{
}

void DBusScreenLockMonitor::start(std::function<void(bool locked)> onChange)
{
    m_onChange = std::move(onChange);
    if (m_sessionBus.isConnected()) {
        // The empty service name accepts the signal from whichever sender uses that path and
        // interface. A desktop that signals on two of the paths is harmless, since update drops
        // the repeat.
        for (const ScreenSaver& saver : kScreenSavers)
            m_sessionBus.connect(QString(), saver.path, saver.interface, QStringLiteral("ActiveChanged"),
                                 this, SLOT(onScreenSaverActiveChanged(bool)));
    }
    if (!m_systemBus.isConnected())
        return;
    // Only this session's lock counts, not another user's on the same machine.
    QDBusMessage call = QDBusMessage::createMethodCall(kLogin, QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"),
                                                       QStringLiteral("GetSessionByPID"));
    // The method takes an unsigned 32-bit number and D-Bus matches argument types exactly, so the
    // 64-bit pid has to be cast.
    call << static_cast<uint>(QCoreApplication::applicationPid());
    // Asynchronous, so start does not wait for the login service. The watcher belongs to this
    // object and deletes itself once answered.
    auto* watcher = new QDBusPendingCallWatcher(m_systemBus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        // On an error, such as no login service or a process outside a session, the screen saver
        // signals remain the one source.
        if (!reply.isError())
            followSession(reply.value().path());
    });
}

// Listens to the Lock and Unlock signals and to property changes on the same path, as the lock may
// show up through either.
void DBusScreenLockMonitor::followSession(const QString& path)
{
    m_systemBus.connect(kLogin, path, kLoginSession, QStringLiteral("Lock"), this, SLOT(onSessionLock()));
    m_systemBus.connect(kLogin, path, kLoginSession, QStringLiteral("Unlock"), this, SLOT(onSessionUnlock()));
    m_systemBus.connect(kLogin, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                        QStringLiteral("PropertiesChanged"), this,
                        SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
}

void DBusScreenLockMonitor::onScreenSaverActiveChanged(bool active)
{
    update(active, m_sessionLocked);
}

void DBusScreenLockMonitor::onSessionLock()
{
    update(m_screenSaverActive, true);
}

void DBusScreenLockMonitor::onSessionUnlock()
{
    update(m_screenSaverActive, false);
}

void DBusScreenLockMonitor::onSessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                       const QStringList&)
{
    // Other properties of the session change too; without LockedHint in the map the stored state
    // must stay as it is.
    if (interface == kLoginSession && changed.contains(kLockedHint))
        update(m_screenSaverActive, changed.value(kLockedHint).toBool());
}

// Locked means that either half is set. Screen saver on reports true; a session lock after it
// changes nothing; screen saver off is still locked; the unlock then reports false. Both halves
// are stored before the callback runs.
void DBusScreenLockMonitor::update(bool screenSaver, bool session)
{
    const bool before = m_screenSaverActive || m_sessionLocked;
    m_screenSaverActive = screenSaver;
    m_sessionLocked = session;
    const bool locked = m_screenSaverActive || m_sessionLocked;
    if (locked != before && m_onChange)
        m_onChange(locked);
}
