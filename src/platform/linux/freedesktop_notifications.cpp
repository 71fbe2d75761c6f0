/*
 * Sends notices to the desktop's notification service and turns taps on them into reportTap().
 * show() first learns whether bodies are read as markup, then send() issues Notify and files the
 * returned identifier under the notice's key and the payload under that identifier. close() and
 * onClosed() drop these entries, and onActionInvoked() looks the payload up. Without a bus, or
 * when Notify fails, fallBack() shows the notice in the window.
 */
#include "platform/linux/freedesktop_notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcNotifications, "zelk.notifications")

const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
// The urgency hint's values: 1 normal, 2 critical-looking; high importance stays normal.
constexpr uchar kNormalUrgency = 1;
constexpr uchar kLowUrgency = 0;
} // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus) : m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    // The empty sender takes these signals from whichever process provides the service. The SLOT
    // text must match the slot's parameter types, as it is resolved at run time.
    m_bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onClosed(uint, uint)));
}

void FreedesktopNotifications::show(const DesktopNotice& notice)
{
    if (!m_bus.isConnected()) {
        fallBack(notice, QStringLiteral("no D-Bus session bus"));
        return;
    }
    // Set by the first successful answer; after an error it stays empty and the next show() asks
    // again.
    if (m_bodyMarkup) {
        send(notice);
        return;
    }
    const QDBusMessage ask =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
    // The notice is captured by value, because the caller's reference may be gone when the answer
    // arrives.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, notice](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        // Without an answer the notice goes as it is: a service that does not answer shows nothing.
        if (!reply.isError())
            m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
        send(notice);
    });
}

void FreedesktopNotifications::send(const DesktopNotice& notice)
{
    // Escaping suits only a service that reads markup; another would show the entities literally.
    // An unknown answer counts as no markup.
    const QString body = m_bodyMarkup.value_or(false) ? notice.body.toHtmlEscaped() : notice.body;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The uchar constants make the urgency travel as a byte: highImportance gives 1, otherwise 0.
    const QVariantMap hints{{QStringLiteral("urgency"),
                             QVariant::fromValue(notice.highImportance ? kNormalUrgency : kLowUrgency)},
                            {QStringLiteral("x-zelk-channel"), notice.channel}};
    // Identifier 0 asks for a new notice, while a known one replaces the notice already shown.
    // Actions go in pairs of identifier and label, and -1 leaves the display time to the service.
    call << QStringLiteral("Zelk") << m_ids.value(notice.key, 0u) << QString() << notice.title << body
         << QStringList{kDefaultAction, QStringLiteral("Zelk")} << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, notice](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            fallBack(notice, reply.error().message());
            return;
        }
        // The old payload goes first: if the service keeps identifier 7, the insert below files
        // the new payload under 7 again.
        if (const auto previous = m_ids.find(notice.key); previous != m_ids.end())
            m_payloads.remove(previous.value());
        m_ids.insert(notice.key, reply.value());
        m_payloads.insert(reply.value(), notice.payload);
    });
}

void FreedesktopNotifications::close(const QString& key)
{
    const auto found = m_ids.find(key);
    if (found == m_ids.end())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    // The identifier is read before erase() invalidates the iterator.
    call << found.value();
    m_payloads.remove(found.value());
    m_ids.erase(found);
    m_bus.asyncCall(call);
}

void FreedesktopNotifications::onActionInvoked(uint id, const QString& action)
{
    // Signals for other programs' notices can arrive here too; an identifier not filed here is
    // ignored.
    const auto found = m_payloads.constFind(id);
    if (found == m_payloads.constEnd() || action != kDefaultAction)
        return;
    reportTap(found.value());
}

void FreedesktopNotifications::onClosed(uint id, uint)
{
    // The service may reuse an identifier once its notice is gone.
    m_payloads.remove(id);
    // The table runs from key to identifier, so the entry has to be searched by value.
    for (auto it = m_ids.begin(); it != m_ids.end(); ++it) {
        if (it.value() == id) {
            m_ids.erase(it);
            break;
        }
    }
}

void FreedesktopNotifications::fallBack(const DesktopNotice& notice, const QString& reason)
{
    if (!m_unavailableLogged) {
        m_unavailableLogged = true;
        qCWarning(lcNotifications).noquote()
            << "No desktop notification service (" + reason + "); notices show in the window";
    }
    showInWindow(notice);
}
