#pragma once
// Desktop notices through the freedesktop notification service on the D-Bus
// session bus (org.freedesktop.Notifications). Calls are asynchronous; when no
// service answers, the log says so once and notices show inside the window.
#include "core/platform/desktop_notifications.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <optional>

class FreedesktopNotifications : public QObject, public DesktopNotifications {
    Q_OBJECT
  public:
    static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

    explicit FreedesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus());

    void show(const DesktopNotice& notice) override;
    void close(const QString& key) override;

  private slots:
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

  private:
    void send(const DesktopNotice& notice);
    void fallBack(const DesktopNotice& notice, const QString& reason);

    QDBusConnection m_bus;
    // The service's identifier of the notice last shown under each key, and back.
    QHash<QString, uint> m_ids;
    QHash<uint, QString> m_payloads;
    bool m_unavailableLogged = false;
    // Whether the service reads markup in a notice's body (asked once): the
    // server's and the user's texts are then escaped, shown as they are.
    std::optional<bool> m_bodyMarkup;
};
