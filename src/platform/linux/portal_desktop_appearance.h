#pragma once
// The desktop's colour scheme from the settings portal on the D-Bus session
// bus (org.freedesktop.appearance color-scheme), read once asynchronously and
// followed through its change signal. Without a portal, it never says.
#include "core/platform/desktop_appearance.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

class PortalDesktopAppearance : public QObject, public DesktopAppearance {
    Q_OBJECT
  public:
    explicit PortalDesktopAppearance(QDBusConnection bus = QDBusConnection::sessionBus());

    std::optional<bool> prefersDark() const override { return m_dark; }

  private slots:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

  private:
    void take(const QVariant& value);

    std::optional<bool> m_dark;
};
