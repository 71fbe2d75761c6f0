// A desktop without a notification service: the notices show as floating
// messages over the main window, and the "Voir" action of one that leads
// somewhere opens its page as a tap on the notice would.
#include "app/in_window_notices.h"
#include "app/router/router_notification_navigation.h"
#include "core/services/firebase_messaging_service.h"
#include "core/services/secure_storage_keys.h"
#include "platform/linux/freedesktop_notifications.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/signed_in.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/theme/motion.h"
#include "ui/widgets/floating_message_bar.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(InWindowNotices, WithoutANotificationServiceNoticesShowInTheWindowAndViewOpensTheirPage)
{
    const std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    Motion::setReduced(true);
    HttpPeer peer;
    peer.on("GET", QStringLiteral("/notifications/user/5"), HttpPeer::json(200, "[]"));
    peer.on("GET", QStringLiteral("/notifications/user/5/unread-count"),
            HttpPeer::json(200, R"({"count":0})"));
    signInAt(peer.baseUrl(), QStringLiteral("tok"), QStringLiteral("5"));
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    QList<RouteDefinition> routes;
    for (const char* path : {"/", "/subscriptions"})
        routes.append({QString::fromLatin1(path),
                       QString::fromLatin1(path),
                       [](const RouteMatch&, Router&) { return new QWidget; },
                       {}});
    ProviderContainer::current().overrideWith(
        routerProvider, [routes](Ref&) { return std::make_shared<Router>(routes, QStringLiteral("/")); });
    const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider);
    FirebaseMessagingService::instance().setNavigation(std::make_shared<RouterNotificationNavigation>());

    QWidget window;
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    FreedesktopNotifications notices(QDBusConnection(QStringLiteral("not-connected")));
    notices.setFallback(InWindowNotices::over(&window));

    // A notice that leads nowhere: its text, no action.
    notices.show(
        {.key = "notice:1", .title = "Modèle enregistré", .body = "Courses", .channel = "c", .payload = {}});
    FloatingMessageBar* bar = FloatingMessageBar::current(&window);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("Modèle enregistré\nCourses"));
    EXPECT_EQ(bar->actionButton(), nullptr);

    // A subscription reminder: "Voir" opens the subscriptions page.
    notices.show({.key = "subscription:200001",
                  .title = "Abonnement",
                  .body = "Netflix est dû demain",
                  .channel = "subscription_reminders",
                  .payload = R"({"type":"subscription_due"})"});
    bar = FloatingMessageBar::current(&window);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("Abonnement\nNetflix est dû demain"));
    ASSERT_NE(bar->actionButton(), nullptr);
    QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return router->location() == QStringLiteral("/subscriptions"); }, 5000));

    FirebaseMessagingService::instance().setNavigation(nullptr);
    ProviderContainer::setCurrent(nullptr);
    Motion::setReduced(false);
}

TEST(InWindowNotices, AReminderStaysUntilTheUserClosesIt)
{
    QWidget window;
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    DesktopNotice notice;
    notice.title = QStringLiteral("Zelk");
    notice.body = QStringLiteral("N'oubliez pas vos dépenses du jour");
    InWindowNotices::over (&window)(notice);
    FloatingMessageBar* bar = FloatingMessageBar::current(&window);
    ASSERT_NE(bar, nullptr);
    // No timer takes it away while the user is away from the screen.
    EXPECT_TRUE(bar->isPersistent());
    ASSERT_NE(bar->closeButton(), nullptr);
    EXPECT_TRUE(bar->closeButton()->isVisible());
    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    EXPECT_EQ(FloatingMessageBar::current(&window), nullptr);
}
