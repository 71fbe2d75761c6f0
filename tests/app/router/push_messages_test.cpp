// What the push service does with what a platform with push hands it, through
// a push double and the application's router: the push that launched the
// application, pushes in front (shown as notices only while a session is
// stored), taps on pushes, and token refreshes told to the server.
#include "app/router/router_notification_navigation.h"
#include "core/services/firebase_messaging_service.h"
#include "core/services/local_notification_service.h"
#include "core/services/secure_storage_keys.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "ui/navigation/planning_segment_provider.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
QList<RouteDefinition> routes()
{
    QList<RouteDefinition> table;
    for (const char* path : {"/", "/splash", "/transactions", "/analytics", "/subscriptions"})
        table.append({QString::fromLatin1(path),
                      QString::fromLatin1(path),
                      [](const RouteMatch&, Router&) { return new QWidget; },
                      {}});
    return table;
}

PushMessage push(const QVariantMap& data,
                 std::optional<PushMessage::Notification> notification = std::nullopt)
{
    PushMessage message;
    message.data = data;
    message.notification = std::move(notification);
    return message;
}

class PushMessages : public testing::Test {
  protected:
    void SetUp() override
    {
        pointAt(peer.baseUrl());
        peer.on("GET", QStringLiteral("/notifications/user/5"), HttpPeer::json(200, "[]"));
        peer.on("GET", QStringLiteral("/notifications/user/5/unread-count"),
                HttpPeer::json(200, R"({"count":0})"));
        peer.on("POST", QStringLiteral("/push-notifications/register-token"), HttpPeer::json(200, "{}"));
        signIn();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        ProviderContainer::current().overrideWith(routerProvider, [](Ref&) {
            return std::make_shared<Router>(routes(), QStringLiteral("/splash"));
        });
        router = ProviderContainer::current().read(routerProvider);
        FirebaseMessagingService::instance().setNavigation(std::make_shared<RouterNotificationNavigation>());
        platform->pushMessaging->available = true;
        platform->pushMessaging->pushToken = QStringLiteral("device-token-1");
    }
    void TearDown() override
    {
        FirebaseMessagingService::instance().setNavigation(nullptr);
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    void signIn() const
    {
        platform->secureStorage->values.insert(SecureStorageKeys::kUserId, QStringLiteral("5"));
        platform->secureStorage->values.insert(SecureStorageKeys::kAccessToken, QStringLiteral("tok"));
    }
    QStringList pages() const
    {
        QStringList paths;
        for (const Router::Page& page : router->pages())
            paths << page.match.location;
        return paths;
    }
    QStringList sentTokens() const
    {
        QStringList tokens;
        for (const HttpPeer::Request& r : peer.requests()) {
            if (r.path == QStringLiteral("/push-notifications/register-token"))
                tokens
                    << QJsonDocument::fromJson(r.body).object().value(QStringLiteral("fcmToken")).toString();
        }
        return tokens;
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer peer;
    std::shared_ptr<Router> router;
};
} // namespace

// Listening starts once per process: these steps run in order in one test.
TEST_F(PushMessages, ThePushServiceHandlesWhatAPlatformWithPushHandsIt)
{
    FakePushMessaging& layer = *platform->pushMessaging;
    FirebaseMessagingService& service = FirebaseMessagingService::instance();

    // Permission not asked yet: no listening and no verdict.
    layer.status = PushPermission::notDetermined;
    runTask(service.initialize());
    EXPECT_FALSE(service.verdict().has_value());

    // Granted: the launching push waits for the main screen, then opens its target.
    layer.status = PushPermission::authorized;
    layer.launchedBy = push({{"type", "budget_alert"}});
    ProviderContainer::current().notifier(planningSegmentProvider)->set(2);
    runTask(service.initialize());
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.verdict() == std::optional<bool>(true); }, 5000));
    EXPECT_TRUE(service.hasPendingTap());
    EXPECT_EQ(router->location(), QStringLiteral("/splash"));
    router->go(QStringLiteral("/"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ProviderContainer::current().read(selectedBottomNavIndexProvider) == 3; }, 5000));
    EXPECT_EQ(ProviderContainer::current().read(planningSegmentProvider), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sentTokens().isEmpty(); }, 5000));
    EXPECT_EQ(sentTokens(), QStringList{QStringLiteral("device-token-1")});

    // A new token goes to the server.
    layer.refreshToken(QStringLiteral("device-token-2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentTokens().size() == 2; }, 5000));
    EXPECT_EQ(sentTokens().last(), QStringLiteral("device-token-2"));

    // A push in front shows as a notice carrying its data; a data-only push shows nothing.
    layer.arrive(push({{"type", "transaction_created"}}));
    layer.arrive(
        push({{"type", "transaction_created"}, {"actionUrl", "/analytics"}},
             PushMessage::Notification{QStringLiteral("Dépense ajoutée"), QStringLiteral("5 000 MGA")}));
    layer.arrive(push({{"type", "weekly_summary"}},
                      PushMessage::Notification{QStringLiteral("Votre semaine"), QStringLiteral("Résumé")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform->notifications->shown.size() == 2; }, 5000));
    const DesktopNotice first = platform->notifications->shown.at(0);
    EXPECT_EQ(first.title, QStringLiteral("Dépense ajoutée"));
    EXPECT_EQ(first.body, QStringLiteral("5 000 MGA"));
    EXPECT_EQ(first.channel, QStringLiteral("zelk_notifications"));
    EXPECT_EQ(QJsonDocument::fromJson(first.payload.toUtf8()).object(),
              (QJsonObject{{"type", "transaction_created"}, {"actionUrl", "/analytics"}}));
    EXPECT_NE(platform->notifications->shown.at(1).key, first.key) << "one push does not replace another";

    // Tapping the notice routes like a tap on the push: the allowed path, pushed over the main screen.
    platform->notifications->tap(first.key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages() == (QStringList{"/", "/analytics"}); }, 5000));

    // A tap on a push elsewhere than the main screen replaces the location;
    // an actionUrl outside the allowed paths is routed by its type.
    layer.open(push({{"type", "subscription_due"}, {"actionUrl", "/subscriptions?id=3"}}));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return pages() == QStringList{QStringLiteral("/subscriptions")}; }, 5000));

    // Signed out: a push in front shows nothing, and a tap opens nothing.
    platform->secureStorage->values.clear();
    platform->notifications->shown.clear();
    layer.arrive(push({{"type", "transaction_created"}},
                      PushMessage::Notification{QStringLiteral("Dépense"), QStringLiteral("1 000 MGA")}));
    layer.open(push({{"type", "transaction_created"}}));
    QTest::qWait(200);
    EXPECT_TRUE(platform->notifications->shown.isEmpty());
    EXPECT_EQ(pages(), QStringList{QStringLiteral("/subscriptions")});
}
