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
#include "ui/widgets/zelk_snack_bar.h"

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
    notice.reminder = true;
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

// Two notices at once, then a screen's snack bar: each keeps its own place in
// the column, a newer notice of one kind takes the place of the older, and
// every notice but a reminder leaves by itself.
TEST(InWindowNotices, NoticesStackWithoutCoveringEachOtherAndOnlyAReminderStays)
{
    QWidget window;
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const DesktopNotifications::Fallback show = InWindowNotices::over(&window);
    show({.key = "notice:3",
          .title = "Opération modifiée",
          .body = "Courses · 12 000 MGA",
          .channel = {},
          .payload = {}});
    show({.key = "daily:1",
          .title = "Zelk",
          .body = "Vos dépenses du jour",
          .channel = {},
          .payload = {},
          .reminder = true});
    ZelkSnackBar::show(&window, QStringLiteral("Modèle enregistré"));

    const QList<FloatingMessageBar*> notices = FloatingMessageBar::shown(&window);
    ASSERT_EQ(notices.size(), 2);
    QList<QRect> places{notices[0]->geometry(), notices[1]->geometry(),
                        ZelkSnackBar::current(&window)->geometry()};
    for (int i = 0; i < places.size(); ++i) {
        EXPECT_TRUE(window.rect().contains(places[i])) << i;
        for (int j = i + 1; j < places.size(); ++j)
            EXPECT_FALSE(places[i].intersects(places[j])) << i << " covers " << j;
    }
    // The newest at the bottom.
    EXPECT_GT(places[2].top(), places[1].bottom());
    EXPECT_GT(places[1].top(), places[0].bottom());

    // A second notice of the same kind replaces the first in place of stacking.
    show({.key = "notice:3",
          .title = "Opération modifiée",
          .body = "Loyer · 300 000 MGA",
          .channel = {},
          .payload = {}});
    ASSERT_EQ(FloatingMessageBar::shown(&window).size(), 2);
    EXPECT_EQ(FloatingMessageBar::current(&window)->text(),
              QStringLiteral("Opération modifiée\nLoyer · 300 000 MGA"));
    EXPECT_FALSE(FloatingMessageBar::current(&window)->isPersistent());

    // A screen's message hides the screen's messages, never a notice.
    FloatingMessageBar::hideAll(&window);
    EXPECT_EQ(ZelkSnackBar::current(&window), nullptr);
    EXPECT_EQ(FloatingMessageBar::shown(&window).size(), 2);

    // The operation's notice goes after a snack bar's time; the reminder stays
    // and takes the bottom place.
    EXPECT_TRUE(QTest::qWaitFor([&] { return FloatingMessageBar::shown(&window).size() == 1; },
                                ZelkSnackBar::kShownMs + 4000));
    FloatingMessageBar* reminder = FloatingMessageBar::current(&window);
    ASSERT_NE(reminder, nullptr);
    EXPECT_TRUE(reminder->isPersistent());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return reminder->geometry().bottom() == window.height() - FloatingStackItem::kMargin - 1; },
        2000));
}
