#include "platform/linux/portal_desktop_appearance.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
} // namespace

PortalDesktopAppearance::PortalDesktopAppearance(QDBusConnection bus)
{
    if (!bus.isConnected())
        return;
    // Only the portal speaks this interface at this path: any sender is taken.
    // The slot's variant type must be known by name before the signal is matched to it.
    qRegisterMetaType<QDBusVariant>();
    bus.connect(QString(), kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    read << kGroup << kKey;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            take(reply.arguments().first());
    });
}

void PortalDesktopAppearance::onSettingChanged(const QString& group, const QString& key,
                                               const QDBusVariant& value)
{
    if (group == kGroup && key == kKey)
        take(value.variant());
}

void PortalDesktopAppearance::take(const QVariant& value)
{
    // "Read" wraps the value in a variant once more than the signal does.
    QVariant inner = value;
    for (int depth = 0; depth < 3 && inner.canConvert<QDBusVariant>(); ++depth)
        inner = qvariant_cast<QDBusVariant>(inner).variant();
    bool ok = false;
    const uint scheme = inner.toUInt(&ok);
    // 1: prefers dark, 2: prefers light, 0 or anything else: no preference.
    const std::optional<bool> dark = ok && scheme == 1   ? std::optional<bool>(true)
                                     : ok && scheme == 2 ? std::optional<bool>(false)
                                                         : std::nullopt;
    if (dark == m_dark)
        return;
    m_dark = dark;
    notifyChanged();
}
