/*
 * Plays both ends of the desktop's settings portal on a private session bus: a double serves the
 * colour scheme, and the appearance object under test reads it and follows its signals. Each end
 * has its own named connection but both live in this thread, so the tests wait with the event loop
 * running for messages to pass. The double must be registered before the appearance object is
 * built, or its first read would find nobody.
 */
#include "platform/linux/portal_desktop_appearance.h"
#include "support/notification_bus.h"

#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

// The settings portal as a desktop serves it: "Read" answers the colour
// scheme wrapped twice in a variant; a change is a SettingChanged signal.
class SettingsPortalDouble : public QDBusVirtualObject {
  public:
    explicit SettingsPortalDouble(QDBusConnection bus) : m_bus(std::move(bus))
    {
        // The object goes up before the service name, so whoever sees the name finds the object
        // already there.
        m_registered = m_bus.registerVirtualObject(kPath, this) &&
                       m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    ~SettingsPortalDouble() override { m_bus.unregisterObject(kPath); }
    bool isRegistered() const { return m_registered; }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Returning false leaves the call to Qt's own handling. The group and key asked for are
        // not looked at: each Read gets the scheme.
        if (message.member() != u"Read")
            return false;
        const QVariant inner = QVariant::fromValue(QDBusVariant(scheme));
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(inner))));
        return true;
    }
    void change(const QString& group, const QString& key, uint value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
        // Wrapped once, unlike the reply to Read, so the receiver has to unwrap both depths.
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        m_bus.send(signal);
    }
    // As the tests below read it: 1 is dark, 2 is light, 0 is no preference. It stays a uint
    // because D-Bus carries the type with the value.
    uint scheme = 1;

  private:
    QDBusConnection m_bus;
    bool m_registered = false;
};
} // namespace

TEST(PortalDesktopAppearance, ReadsTheDesktopsSchemeAndFollowsItsChanges)
{
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    SettingsPortalDouble portal(bus.connect(QStringLiteral("portal")));
    ASSERT_TRUE(portal.isRegistered());
    PortalDesktopAppearance appearance(bus.connect(QStringLiteral("app")));
    int changes = 0;
    appearance.setChangeHandler([&] { ++changes; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return appearance.prefersDark() == true; }, 5000));

    const QString group = QStringLiteral("org.freedesktop.appearance");
    // The first two signals carry the value for light under a foreign group or a foreign key; only
    // the third names the colour scheme itself.
    portal.change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 2);
    portal.change(group, QStringLiteral("accent-color"), 2);
    portal.change(group, QStringLiteral("color-scheme"), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return appearance.prefersDark() == false; }, 5000));
    // No preference: the desktop says nothing.
    portal.change(group, QStringLiteral("color-scheme"), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !appearance.prefersDark().has_value(); }, 5000));
    // One call for the first reading (1), one for the change to 2 and one for the change to 0. The
    // handler must therefore be set before the event loop delivers that first reading.
    EXPECT_EQ(changes, 3);
}

TEST(PortalDesktopAppearance, WithoutAPortalItNeverSays)
{
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    PortalDesktopAppearance appearance(bus.connect(QStringLiteral("app")));
    // Gives the unanswered read time to fail, so the check covers the state after the failure too.
    QTest::qWait(200);
    EXPECT_FALSE(appearance.prefersDark().has_value());
    // A name that was never connected gives a disconnected QDBusConnection; building on it must
    // still work.
    PortalDesktopAppearance unconnected(QDBusConnection(QStringLiteral("not-connected")));
    EXPECT_FALSE(unconnected.prefersDark().has_value());
}
