// Taps on notifications routed through the application's router: the page or
// slot of each kind, a push over the main screen, and taps that wait for it.
#include "app/router/router_notification_navigation.h"
#include "core/services/firebase_messaging_service.h"
#include "core/services/local_notification_service.h"
#include "core/services/secure_storage_keys.h"
#include "platform/linux/freedesktop_notifications.h"
#include "support/http_peer.h"
#include "support/notification_bus.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "ui/navigation/planning_segment_provider.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// Gives every path an empty widget, so the tests see only where the router goes and build no real
// screen. A path that a tap should open has to be in this list.
QList<RouteDefinition> routes()
{
    QList<RouteDefinition> table;
    for (const char* path : {"/", "/splash", "/auth", "/transactions", "/profile", "/analytics",
                             "/add-expense", "/subscriptions"})
        table.append({QString::fromLatin1(path),
                      QString::fromLatin1(path),
                      [](const RouteMatch&, Router&) { return new QWidget; },
                      {}});
    return table;
}

// Holds a signed-in user 5, a router that starts on "/splash" and the messaging service wired to
// that router. The service is a process-wide singleton, so what SetUp hands it is taken back in
// TearDown.
class NotificationTapRoutingTest : public testing::Test {
  protected:
    void SetUp() override
    {
        pointAt(peer.baseUrl());
        // Both notification requests are answered for user 5, the same id as stored below; another
        // id would ask for paths that have no answer here.
        peer.on("GET", QStringLiteral("/notifications/user/5"), HttpPeer::json(200, "[]"));
        peer.on("GET", QStringLiteral("/notifications/user/5/unread-count"),
                HttpPeer::json(200, R"({"count":0})"));
        platform->secureStorage->values.insert(SecureStorageKeys::kUserId, QStringLiteral("5"));
        platform->secureStorage->values.insert(SecureStorageKeys::kAccessToken, QStringLiteral("tok"));
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        // The override has to come before the first read of the provider, which creates the
        // router. From then on the fixture and the navigation under test share that one instance.
        ProviderContainer::current().overrideWith(
            routerProvider, [](Ref&) { return std::make_shared<Router>(routes(), QStringLiteral("/splash")); });
        router = ProviderContainer::current().read(routerProvider);
        FirebaseMessagingService::instance().setNavigation(std::make_shared<RouterNotificationNavigation>());
        LocalNotificationService::facility();
    }
    void TearDown() override
    {
        // The singleton outlives the test, so the navigation is removed first; a late tap then
        // cannot reach the router of a test that has ended.
        FirebaseMessagingService::instance().setNavigation(nullptr);
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }

    // A tap on a notice showing `payload`, through the platform's facility.
    void tap(const QString& payload)
    {
        DesktopNotice notice;
        // The key links the two calls below: the notice is shown under it, then tapped by it.
        notice.key = QStringLiteral("push:1");
        notice.payload = payload;
        platform->notifications->show(notice);
        platform->notifications->tap(QStringLiteral("push:1"));
    }
    int tab() { return ProviderContainer::current().read(selectedBottomNavIndexProvider); }
    // Lists the locations from the bottom page to the top one, so {"/", "/transactions"} means a
    // page pushed over the main screen, and a single entry means that the location was replaced.
    QStringList pages() const
    {
        QStringList paths;
        for (const Router::Page& page : router->pages())
            paths << page.match.location;
        return paths;
    }

    // Initialised before SetUp runs, so the doubles are installed by the time the container and
    // the services are first used.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer peer;
    std::shared_ptr<Router> router;
};
} // namespace

TEST_F(NotificationTapRoutingTest, TapsOpenTheirPageOrSlot)
{
    // Each row gives a payload, the location and the bottom tab it must lead to. A budget alert
    // alone stays on "/" and selects tab 3, but with an actionUrl of "/transactions" that page
    // opens and the tab stays 0. An unknown type falls back to "/" and tab 0, and a payload that
    // is plain text instead of JSON is taken as the type itself.
    struct Case {
        const char* payload;
        const char* location;
        int tab;
    } cases[] = {
        {R"({"type":"budget_alert"})", "/", 3},
        {R"({"type":"weekly_summary"})", "/", 1},
        {R"({"type":"unknown_kind"})", "/", 0},
        {R"({"type":"budget_alert","actionUrl":"/transactions"})", "/transactions", 0},
        {"transaction_reminder", "/add-expense", 0},
        {R"({"type":"subscription_due","actionUrl":"/subscriptions"})", "/subscriptions", 0},
    };
    for (const Case& c : cases) {
        // Every case starts from the same state, since the router and the container are shared by
        // the whole loop. The planning segment is set to 2 so that the 0 expected with tab 3 can
        // come only from the tap.
        router->go(QStringLiteral("/"));
        ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(0);
        ProviderContainer::current().notifier(planningSegmentProvider)->set(2);
        tap(QString::fromUtf8(c.payload));
        (void)QTest::qWaitFor([&] { return router->location() == QString::fromLatin1(c.location); }, 5000);
        // The result of the wait is dropped on purpose: when the time runs out, this comparison
        // prints the location actually reached.
        ASSERT_EQ(router->location(), QString::fromLatin1(c.location));
        (void)QTest::qWaitFor([&] { return tab() == c.tab; }, 5000);
        ASSERT_EQ(tab(), c.tab);
        if (c.tab == 3) {
            EXPECT_EQ(ProviderContainer::current().read(planningSegmentProvider), 0);
        }
    }
}

// The same kind of tap has two outcomes, depending on the page in front. Over "/" the target is
// pushed and the main screen remains below it; over "/profile" the target takes its place and
// leaves one page.
TEST_F(NotificationTapRoutingTest, OverTheMainScreenAPageIsPushedElseItReplacesTheLocation)
{
    router->go(QStringLiteral("/"));
    tap(QStringLiteral(R"({"type":"transaction_created"})"));
    (void)QTest::qWaitFor([&] { return pages() == (QStringList{"/", "/transactions"}); }, 5000);
    ASSERT_EQ(pages(), (QStringList{"/", "/transactions"}));

    router->go(QStringLiteral("/profile"));
    tap(QStringLiteral(R"({"actionUrl":"/analytics"})"));
    (void)QTest::qWaitFor([&] { return pages() == QStringList{QStringLiteral("/analytics")}; }, 5000);
    ASSERT_EQ(pages(), QStringList{QStringLiteral("/analytics")});
}

// A null payload names no target, yet the tap still makes the application ask the server for the
// notifications of the stored user.
TEST_F(NotificationTapRoutingTest, ATapWithoutPayloadRefreshesTheCountsAndOpensNothing)
{
    router->go(QStringLiteral("/profile"));
    tap(QString());
    // The peer has received nothing before the tap, so a first request proves that the tap was
    // handled. Without this wait the unchanged location could simply have been checked too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !peer.requests().isEmpty(); }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(router->location(), QStringLiteral("/profile"));
    EXPECT_EQ(peer.requests().last().path, QStringLiteral("/notifications/user/5"));
}

TEST_F(NotificationTapRoutingTest, WithoutASessionATapOpensNothing)
{
    // SetUp has already stored the user id and the token, so the session is removed here, before
    // the tap.
    platform->secureStorage->values.clear();
    router->go(QStringLiteral("/"));
    tap(QStringLiteral(R"({"type":"transaction_created"})"));
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives a wrong
    // navigation time to show up.
    QTest::qWait(100);
    EXPECT_EQ(pages(), QStringList{QStringLiteral("/")});
}

TEST_F(NotificationTapRoutingTest, AColdStartTapWaitsForTheMainScreenAndANewerOneReplacesIt)
{
    router->go(QStringLiteral("/splash"));
    // Two taps arrive while "/splash" is in front. One tap is held at a time, so the subscription
    // one takes the place of the transaction one and "/transactions" is never opened.
    FirebaseMessagingService::handleLocalNotificationResponse(
        QStringLiteral(R"({"type":"transaction_created"})"), true);
    FirebaseMessagingService::handleLocalNotificationResponse(
        QStringLiteral(R"({"type":"subscription_due"})"), true);
    QTest::qWait(50);
    EXPECT_EQ(router->location(), QStringLiteral("/splash"));
    EXPECT_TRUE(FirebaseMessagingService::instance().hasPendingTap());

    // Leaving the splash is not enough to release the tap: the sign-in page is not the main screen
    // either, so it stays pending.
    router->go(QStringLiteral("/auth"));
    QTest::qWait(50);
    EXPECT_TRUE(FirebaseMessagingService::instance().hasPendingTap());

    // Reaching "/" releases the held tap, which is then pushed over the main screen and no longer
    // counts as pending.
    router->go(QStringLiteral("/"));
    (void)QTest::qWaitFor([&] { return pages() == (QStringList{"/", "/subscriptions"}); }, 5000);
    ASSERT_EQ(pages(), (QStringList{"/", "/subscriptions"}));
    EXPECT_FALSE(FirebaseMessagingService::instance().hasPendingTap());
}

TEST_F(NotificationTapRoutingTest, ATapBeforeTheNavigationIsHandedInWaitsForIt)
{
    // Undoes what SetUp handed in, to get the state in which a tap comes before the router is
    // ready.
    FirebaseMessagingService::instance().setNavigation(nullptr);
    tap(QStringLiteral(R"({"type":"complete_profile"})"));
    QTest::qWait(50);
    EXPECT_TRUE(FirebaseMessagingService::instance().hasPendingTap());
    // The main screen is already in front when the navigation arrives, so handing it in is the
    // last condition and must deliver the tap by itself.
    router->go(QStringLiteral("/"));
    FirebaseMessagingService::instance().setNavigation(std::make_shared<RouterNotificationNavigation>());
    (void)QTest::qWaitFor([&] { return pages() == (QStringList{"/", "/profile"}); }, 5000);
    ASSERT_EQ(pages(), (QStringList{"/", "/profile"}));
}

TEST_F(NotificationTapRoutingTest, AReminderFiredOnTheDesktopServiceOpensItsPageWhenClicked)
{
    // A bus of its own keeps the test away from the notification service of the desktop it runs
    // on.
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    NotificationServerDouble service(bus.connect(QStringLiteral("notification-service")));
    ASSERT_TRUE(service.isRegistered());
    // Copies the registry of the doubles and replaces only the notifications, so the clock and the
    // storage stay under the test's control. The service and the application each get their own
    // connection, as two processes would.
    PlatformRegistry registry = platform->registry();
    registry.notifications = std::make_shared<FreedesktopNotifications>(bus.connect(QStringLiteral("zelk")));
    Platform::install(registry);
    const std::shared_ptr<LocalNotificationService> scheduler = LocalNotificationService::instance();
    // The scheduler is a shared instance, so reminders left by earlier tests are dropped before
    // the count of notices is checked.
    scheduler->clear();

    runTask(scheduler->scheduleSubscriptionReminder(QStringLiteral("Netflix est dû demain"), 200001,
                                                    QStringLiteral("Abonnement"),
                                                    platform->clock->current.addSecs(3600)));
    // The reminder is set 3600 seconds ahead and the clock moves by 3600 * 1000 ms, so it is due
    // exactly now. No real time passes, which is why the due reminders are fired by hand.
    platform->clock->advance(3600 * 1000);
    scheduler->fireDue();
    (void)QTest::qWaitFor([&] { return service.notifies.size() == 1; }, 5000);
    ASSERT_EQ(service.notifies.size(), 1);
    EXPECT_EQ(service.notifies[0].summary, QStringLiteral("Abonnement"));
    EXPECT_EQ(service.notifies[0].body, QStringLiteral("Netflix est dû demain"));

    router->go(QStringLiteral("/"));
    // The click comes from the service's side with the id it gave the notice, so the way back over
    // the bus to the router is covered too.
    service.invokeAction(service.notifies[0].id);
    (void)QTest::qWaitFor([&] { return pages() == (QStringList{"/", "/subscriptions"}); }, 5000);
    EXPECT_EQ(pages(), (QStringList{"/", "/subscriptions"}));

    scheduler->clear();
    // The bus and its connections end with this test, so the double goes back in place before they
    // are destroyed.
    Platform::install(platform->registry());
}
