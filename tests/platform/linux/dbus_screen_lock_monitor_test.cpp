// The screen lock over private buses: a desktop's screensaver on the session
// bus, and a logind double on the one standing for the system bus.
#include "platform/linux/dbus_screen_lock_monitor.h"
#include "support/login_manager_double.h"
#include "support/notification_bus.h"

#include <QDBusMessage>
#include <QList>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A bus that is not there.
QDBusConnection noBus()
{
    // No connection was ever opened under this name, so Qt hands back an object that is not
    // connected.
    return QDBusConnection(QStringLiteral("no bus"));
}

// Gives each test two private buses and collects what the monitor reports, in order. The list is
// never cleared, so every expectation spells out the whole history since the start.
class DBusScreenLockMonitorTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a missing daemon is not
        // mistaken for a missing report.
        ASSERT_FALSE(session.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_FALSE(system.address().isEmpty()) << "dbus-daemon did not start";
    }
    void start(DBusScreenLockMonitor& monitor)
    {
        // The callback writes into the fixture. Each monitor is a local of its test and is gone
        // before the list is.
        monitor.start([this](bool locked) { reports << locked; });
    }
    // Waits for the reports to read `expected`, and a moment more for extra ones.
    void expectReports(const QList<bool>& expected)
    {
        (void)QTest::qWaitFor([&] { return reports.size() >= expected.size(); }, 5000);
        // For an empty expectation the wait above ends at once, so this pause is all the time an
        // unwanted report has to show up.
        QTest::qWait(50);
        EXPECT_EQ(reports, expected);
    }

    PrivateSessionBus session;
    PrivateSessionBus system;
    QList<bool> reports;
};
} // namespace

TEST_F(DBusScreenLockMonitorTest, TheScreenSaverOfEachDesktopLocksAndUnlocks)
{
    const QStringList savers[] = {{"/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
                                  {"/ScreenSaver", "org.freedesktop.ScreenSaver"},
                                  {"/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"}};
    QDBusConnection desktop = session.connect(QStringLiteral("desktop"));
    // The desktop and the app have separate connections to the same bus, so the signals really
    // pass through the daemon. There is no system bus here: the screensaver alone must be enough.
    DBusScreenLockMonitor monitor(session.connect(QStringLiteral("app")), noBus());
    start(monitor);
    // A bus does not keep signals for later subscribers. One sent before the monitor's
    // subscription is in place would be lost.
    QTest::qWait(100);
    QList<bool> expected;
    for (const QStringList& saver : savers) {
        SCOPED_TRACE(saver.join(' ').toStdString());
        for (const bool active : {true, false}) {
            QDBusMessage signal =
                QDBusMessage::createSignal(saver[0], saver[1], QStringLiteral("ActiveChanged"));
            signal << active;
            desktop.send(signal);
            // The list grows by one per signal: after the second saver it reads true, false, true,
            // false.
            expected << active;
            expectReports(expected);
        }
    }
}

TEST_F(DBusScreenLockMonitorTest, OnlyThisSessionsLockInLogindCounts)
{
    LoginManagerDouble logind(system.connect(QStringLiteral("logind")));
    ASSERT_TRUE(logind.isRegistered());
    DBusScreenLockMonitor monitor(noBus(), system.connect(QStringLiteral("app")));
    start(monitor);
    // The monitor asks logind for its session before it can tell that session's signals from
    // others. The query being counted only shows that it arrived, so the pause below lets the
    // answer get back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return logind.sessionQueries == 1; }, 5000));
    QTest::qWait(100);

    // A lock on a different session's path must leave the history empty.
    logind.lock(QStringLiteral("/org/freedesktop/login1/session/_8"));
    expectReports({});
    logind.lock();
    expectReports({true});
    logind.unlock();
    expectReports({true, false});
    // The second way logind tells of a lock: the hint changes, with no Lock or Unlock signal, and
    // it is reported just the same.
    logind.setLockedHint(true);
    expectReports({true, false, true});
    logind.setLockedHint(false);
    expectReports({true, false, true, false});
}

TEST_F(DBusScreenLockMonitorTest, TheScreenStaysLockedWhileEitherSourceSaysSo)
{
    LoginManagerDouble logind(system.connect(QStringLiteral("logind")));
    ASSERT_TRUE(logind.isRegistered());
    QDBusConnection desktop = session.connect(QStringLiteral("desktop"));
    DBusScreenLockMonitor monitor(session.connect(QStringLiteral("app on the session bus")),
                                  system.connect(QStringLiteral("app on the system bus")));
    start(monitor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return logind.sessionQueries == 1; }, 5000));
    QTest::qWait(100);
    const auto screenSaver = [&](bool active) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                         QStringLiteral("org.freedesktop.ScreenSaver"),
                                                         QStringLiteral("ActiveChanged"));
        signal << active;
        desktop.send(signal);
    };
    // Each source's own signals come in order; the two buses' do not, so each
    // step waits for the report that shows its source was heard.
    logind.lock();
    expectReports({true});
    // Logind already holds the lock, so the saver turning on changes nothing. Turning off again
    // must not report an unlock either, because logind still says locked.
    screenSaver(true);
    screenSaver(false);
    expectReports({true});
    logind.unlock();
    // Only now do both sources say unlocked, which gives the single false.
    expectReports({true, false});
}

TEST_F(DBusScreenLockMonitorTest, WithoutAnyBusNothingIsReported)
{
    // Starting with neither bus connected must neither fail nor invent a first state.
    DBusScreenLockMonitor monitor(noBus(), noBus());
    start(monitor);
    expectReports({});
}
