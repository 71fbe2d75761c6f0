/*
 * These tests run FreedesktopNotifications against a double of the notification service on a
 * private bus. A notice goes out with show(), the service answers with an id, and the client ties
 * that id to the notice's key so that a later show, close or tap finds the right one. That answer
 * arrives asynchronously, which is why several tests pause before they rely on the id. Where no
 * service or no bus can be reached, the notice goes to the fallback callback instead.
 */
#include "platform/linux/freedesktop_notifications.h"
#include "support/notification_bus.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
// The warnings logged while it lives.
class LoggedWarnings {
  public:
    // Qt takes a plain function as its message handler, so the state is static. Only one instance
    // may live at a time: a second would save this handler as the previous one and never restore
    // the real one.
    LoggedWarnings() { s_previous = qInstallMessageHandler(&LoggedWarnings::handle); }
    ~LoggedWarnings() { qInstallMessageHandler(s_previous); }
    // The list outlives the instances and is not emptied by the constructor, so a test clears it
    // before it starts listening.
    static inline QStringList lines;

  private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Other message types are dropped while the handler is installed, and warnings are
        // collected without being passed on.
        if (type == QtWarningMsg)
            lines << message;
    }
    static inline QtMessageHandler s_previous = nullptr;
};

class FreedesktopNotificationsTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start"; }

    // The body is built from the title, so a test can check both while giving only one.
    DesktopNotice notice(const QString& key, const QString& title, const QString& payload = {})
    {
        return {.key = key,
                .title = title,
                .body = title + QStringLiteral(" body"),
                .channel = "wallet_channel",
                .payload = payload};
    }

    PrivateSessionBus bus;
};
} // namespace

TEST_F(FreedesktopNotificationsTest, ShowsNoticesAndReplacesTheOneWithTheSameKey)
{
    // The service is on the bus before the client shows anything; otherwise the notice would take
    // the fallback path.
    NotificationServerDouble service(bus.connect(QStringLiteral("service")));
    ASSERT_TRUE(service.isRegistered());
    FreedesktopNotifications notifications(bus.connect(QStringLiteral("app")));
    QStringList fallbacks;
    notifications.setFallback([&](const DesktopNotice& n) { fallbacks << n.title; });

    notifications.show(notice(QStringLiteral("notice:0"), QStringLiteral("Wallet Created")));
    (void)QTest::qWaitFor([&] { return service.notifies.size() == 1; }, 5000);
    ASSERT_EQ(service.notifies.size(), 1);
    // A copy, because the double's list grows with the next notices while the first id is still
    // needed.
    const RecordedNotify first = service.notifies[0];
    EXPECT_EQ(first.appName, QStringLiteral("Zelk"));
    EXPECT_EQ(first.summary, QStringLiteral("Wallet Created"));
    EXPECT_EQ(first.body, QStringLiteral("Wallet Created body"));
    // An id of 0 means that no earlier notice is replaced. The "default" action is the one a click
    // on the notice itself invokes.
    EXPECT_EQ(first.replacesId, 0u);
    EXPECT_TRUE(first.actions.contains(QStringLiteral("default")));

    // The reply must have come back before the second notice asks to replace it.
    QTest::qWait(50);
    notifications.show(notice(QStringLiteral("notice:0"), QStringLiteral("Second wallet")));
    notifications.show(notice(QStringLiteral("notice:2"), QStringLiteral("Wallet Deleted")));
    (void)QTest::qWaitFor([&] { return service.notifies.size() == 3; }, 5000);
    ASSERT_EQ(service.notifies.size(), 3);
    // The key "notice:0" is used again, so the first notice's id is sent along; the new key
    // "notice:2" starts with 0.
    EXPECT_EQ(service.notifies[1].replacesId, first.id);
    EXPECT_EQ(service.notifies[2].replacesId, 0u);

    QTest::qWait(50);
    // The caller knows only the key. The client must have received the id for it, hence the pause,
    // and the service must see just that id closed.
    notifications.close(QStringLiteral("notice:2"));
    (void)QTest::qWaitFor([&] { return service.closed == QList<uint>{service.notifies[2].id}; }, 5000);
    ASSERT_EQ(service.closed, QList<uint>{service.notifies[2].id});
    EXPECT_TRUE(fallbacks.isEmpty());
}

// A service that reads markup in a notice's body gets the text escaped: a name or a note is shown as typed.
TEST_F(FreedesktopNotificationsTest, TheBodyIsShownAsTypedWhereTheServiceReadsMarkup)
{
    const QString body = QStringLiteral("Budget <b>Courses</b> & co");
    for (const bool markup : {false, true}) {
        SCOPED_TRACE(markup);
        // The connection names differ in each pass, so the second pass gets connections of its own
        // with another service behind them.
        NotificationServerDouble service(bus.connect(QStringLiteral("service-%1").arg(markup)));
        ASSERT_TRUE(service.isRegistered());
        // Announced before the client exists, so it is in place whenever the client asks for the
        // capabilities.
        if (markup)
            service.capabilities << QStringLiteral("body-markup");
        FreedesktopNotifications notifications(bus.connect(QStringLiteral("app-%1").arg(markup)));
        notifications.show(
            {.key = "notice:1", .title = "<i>Zelk</i>", .body = body, .channel = "c", .payload = {}});
        (void)QTest::qWaitFor([&] { return service.notifies.size() == 1; }, 5000);
        ASSERT_EQ(service.notifies.size(), 1);
        // With markup the angle brackets and the ampersand must arrive escaped. Without it the
        // same escaping would be visible to the user, so the body must arrive unchanged.
        EXPECT_EQ(service.notifies[0].body, markup ? body.toHtmlEscaped() : body);
        EXPECT_EQ(service.notifies[0].summary, QStringLiteral("<i>Zelk</i>")) << "a summary is never markup";
    }
}

TEST_F(FreedesktopNotificationsTest, ATapHandsBackThePayloadOfThatNotice)
{
    NotificationServerDouble service(bus.connect(QStringLiteral("service")));
    FreedesktopNotifications notifications(bus.connect(QStringLiteral("app")));
    QStringList taps;
    notifications.setTapHandler([&](const QString& payload) { taps << payload; });

    // Two notices, only one of them with a payload, so a tap tied to the wrong id would hand back
    // the wrong text.
    notifications.show(notice(QStringLiteral("reminder:4"), QStringLiteral("Time"), "transaction_reminder"));
    notifications.show(notice(QStringLiteral("notice:3"), QStringLiteral("Deleted")));
    (void)QTest::qWaitFor([&] { return service.notifies.size() == 2; }, 5000);
    ASSERT_EQ(service.notifies.size(), 2);
    // The service has recorded both notices, but the client still needs its replies to know which
    // id belongs to which payload.
    QTest::qWait(50);

    service.invokeAction(service.notifies[0].id);
    (void)QTest::qWaitFor([&] { return taps == QStringList{QStringLiteral("transaction_reminder")}; }, 5000);
    ASSERT_EQ(taps, QStringList{QStringLiteral("transaction_reminder")});
    // A notice without payload still counts as a tap; an unknown notice or another action does not.
    service.invokeAction(service.notifies[1].id);
    // An id the service never gave out here, and then a known id with a different action: neither
    // may reach the handler.
    service.invokeAction(9999);
    service.invokeAction(service.notifies[0].id, QStringLiteral("other"));
    (void)QTest::qWaitFor([&] { return taps.size() == 2; }, 5000);
    ASSERT_EQ(taps.size(), 2);
    // Leaves time for a third tap to arrive, so that the comparison below would notice it.
    QTest::qWait(50);
    EXPECT_EQ(taps, (QStringList{QStringLiteral("transaction_reminder"), QString()}));
}

TEST_F(FreedesktopNotificationsTest, WithoutAServiceNoticesFallBackIntoTheWindowAndTheLogSaysItOnce)
{
    // The bus is running but nobody offers the notification service on it, so the client learns of
    // the failure only after asking.
    FreedesktopNotifications notifications(bus.connect(QStringLiteral("app")));
    QStringList fallbacks;
    // Title and payload are joined, to show that the fallback receives the whole notice and can
    // still act on a tap.
    notifications.setFallback([&](const DesktopNotice& n) { fallbacks << n.title + u'|' + n.payload; });
    LoggedWarnings::lines.clear();
    LoggedWarnings warnings;
    notifications.show(notice(QStringLiteral("notice:5"), QStringLiteral("Budget created")));
    notifications.show(notice(QStringLiteral("reminder:1"), QStringLiteral("Time"), "transaction_reminder"));
    (void)QTest::qWaitFor([&] { return fallbacks.size() == 2; }, 5000);
    ASSERT_EQ(fallbacks.size(), 2);
    EXPECT_EQ(fallbacks,
              (QStringList{QStringLiteral("Budget created|"), QStringLiteral("Time|transaction_reminder")}));
    // Two notices failed, yet the line appears once. Filtering by its text keeps unrelated
    // warnings out of the count.
    EXPECT_EQ(LoggedWarnings::lines.filter(QStringLiteral("No desktop notification service")).size(), 1);
}

TEST(FreedesktopNotifications, WithoutABusNoticesFallBackAtOnce)
{
    FreedesktopNotifications notifications(QDBusConnection(QStringLiteral("not-connected")));
    QStringList fallbacks;
    notifications.setFallback([&](const DesktopNotice& n) { fallbacks << n.title; });
    notifications.show({.key = "notice:7",
                        .title = "Success",
                        .body = "Template saved",
                        .channel = "template_channel",
                        .payload = {}});
    // There is no wait before this check: without a connection the fallback has to run inside
    // show() itself.
    EXPECT_EQ(fallbacks, QStringList{QStringLiteral("Success")});
}
