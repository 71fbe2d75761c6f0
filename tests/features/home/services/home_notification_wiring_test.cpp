// The home's notices and refreshes with nothing replaced: the stand-in
// server's events reach the desktop notification service (a double on a
// private D-Bus session bus) and the unread count.
#include "core/providers/provider_container.h"
#include "features/home/screens/home_screen.h"
#include "features/home/services/home_data_lifecycle.h"
#include "features/notifications/providers/notification_providers.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/services/transaction_socket_service.h"
#include "features/wallets/services/wallet_socket_service.h"
#include "platform/linux/freedesktop_notifications.h"
#include "support/layer_host.h"
#include "support/notification_bus.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/socket_rooms.h"
#include "support/stand_in_server.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
// Ties the stored sign-in, the token, the request bodies and the room checks to one account; they
// have to agree, or the events would go to a room the screen has not joined.
constexpr int kUser = 1;

// Declaration order matters here: the bus comes before the service double and the notifications
// object because both are built from its connections, and members are destroyed in reverse order.
class HomeNotificationWiring : public testing::Test {
  protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing bus is
        // reported here and not as a notice that never came.
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(service.isRegistered());
        // Starts from the host's registry and swaps the notifications entry alone; the other
        // platform services stay those of the host.
        PlatformRegistry registry = host.platform->registry();
        registry.notifications = notifications;
        Platform::install(registry);
        server.reset();
        pointAt(server.baseUrl());
        token = server.tokenFor(kUser);
        host.platform->secureStorage->values.insert(QStringLiteral("access_token"), token);
        host.platform->secureStorage->values.insert(QStringLiteral("user_id"), QString::number(kUser));
        // These caches are static and the container is global, so both outlive a fixture: without
        // a fresh start a test could read the rows or counts of the one before.
        TransactionApiService::clearMemoryCaches();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    void TearDown() override
    {
        // The screen goes first, while the window it was built on, the sockets and the container
        // are still there. The two socket services are singletons, so their connections would
        // otherwise last into the next test.
        screen.reset();
        TransactionSocketService::instance().disconnect();
        WalletSocketService::instance().disconnect();
        server.reset();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        Platform::install(host.platform->registry());
    }
    // Returns once the dashboard is displayed and the user is in both the wallet and the
    // transaction rooms. Waiting for the rooms is essential: an event sent before the join would
    // reach nobody, and the test would time out.
    void open()
    {
        screen = std::make_unique<HomeScreen>(&host.window);
        screen->resize(1200, 1000);
        screen->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->content() == HomeScreen::Content::dashboard; },
                                          10000));
        const SocketRooms wallets(server, QStringLiteral("/wallet"));
        const SocketRooms transactions(server, QStringLiteral("/transaction"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return wallets.roomMembers(kUser) > 0 && transactions.roomMembers(kUser) > 0; }, 10000));
    }
    ServerReply post(const QString& path, const QJsonObject& body) const
    {
        return server.call("POST", path, body, token);
    }

    LayerHost host;
    PrivateSessionBus bus;
    NotificationServerDouble service{bus.connect(QStringLiteral("notification-service"))};
    std::shared_ptr<FreedesktopNotifications> notifications =
        std::make_shared<FreedesktopNotifications>(bus.connect(QStringLiteral("zelk")));
    // One server is shared by the tests, hence the reset both before and after each of them.
    const StandInServer& server = StandInServer::shared();
    QString token;
    std::unique_ptr<HomeScreen> screen;
};
} // namespace

TEST_F(HomeNotificationWiring, AWalletCreatedOnTheServerShowsItsNotice)
{
    open();
    const ServerReply created =
        post(QStringLiteral("/wallet"),
             {{"type", 1}, {"name", "Coffre"}, {"userId", kUser}, {"devise", "MGA"}, {"montant", 1000}});
    ASSERT_EQ(created.status, 201) << created.body.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.notifies.isEmpty(); }, 10000));
    const RecordedNotify shown = service.notifies.last();
    EXPECT_EQ(shown.summary, QStringLiteral("Portefeuille Créé"));
    EXPECT_EQ(shown.body, QStringLiteral("Votre portefeuille \"Coffre\" a été créé avec succès !"));
    EXPECT_EQ(shown.hints.value(QStringLiteral("x-zelk-channel")).toString(),
              QStringLiteral("wallet_channel"));

    // The deletion of a listed wallet replaces nothing: it has an identifier of its own.
    const qint64 id = created.json().object().value("id").toInteger();
    // The result of the wait is dropped on purpose: after a timeout the size assertion below still
    // fails, and it prints how many notices came.
    server.call("DELETE", QStringLiteral("/wallet/%1").arg(id), {}, token);
    (void)QTest::qWaitFor([&] { return service.notifies.size() == 2; }, 10000);
    ASSERT_EQ(service.notifies.size(), 2);
    EXPECT_EQ(service.notifies.last().summary, QStringLiteral("Portefeuille Supprimé"));
    // In the freedesktop protocol a replaces id of 0 asks for a new notification.
    EXPECT_EQ(service.notifies.last().replacesId, 0u);
}

TEST_F(HomeNotificationWiring, ANewTransactionOnTheChannelCountsTheUnreadNotificationsAgain)
{
    auto& container = ProviderContainer::current();
    QList<int> counts;
    // States without a value, such as loading, add nothing to the list, so once it is non-empty
    // its last entry is the latest known count.
    const Subscription watching =
        container.listen(unreadCountProvider, [&](const auto&, const AsyncValue<int>& next) {
            if (next.hasValue())
                counts << next.value();
        });
    container.read(unreadCountProvider);
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !counts.isEmpty(); }, 10000));
    // The check is relative to this count, so it holds whatever the server starts with: from 3
    // unread, the wait ends at 4.
    const int before = counts.last();

    // Announced by the server meanwhile: the 30 s poll would find it later, the new transaction at once.
    server.call("POST", QStringLiteral("/__test/notifications"),
                {{"userId", kUser}, {"type", "transaction_created"}});
    ASSERT_EQ(post(QStringLiteral("/transaction"), {{"typeId", 1},
                                                    {"montant", 2500},
                                                    {"dateTransaction", "2026-03-14T06:30:00.000Z"},
                                                    {"walletId", 1}})
                  .status,
              201);
    (void)QTest::qWaitFor([&] { return counts.last() == before + 1; }, 10000);
    ASSERT_EQ(counts.last(), before + 1);
}

TEST_F(HomeNotificationWiring, AFailedDeleteOnHomeShowsItsErrorNotice)
{
    open();
    // The scripted 500 makes the deletion fail on the server's side, whether or not a transaction
    // 999 exists.
    server.script({{"method", "DELETE"}, {"path", "/transaction/999"}, {"status", 500}});
    runTask(screen->deleteTransaction(999));
    // The notice still has to cross the bus after the task, hence a wait here too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.notifies.isEmpty(); }, 10000));
    EXPECT_EQ(service.notifies.last().summary, QStringLiteral("Error"));
    EXPECT_FALSE(service.notifies.last().body.isEmpty());
    EXPECT_EQ(service.notifies.last().hints.value(QStringLiteral("x-zelk-channel")).toString(),
              QStringLiteral("transaction_channel"));
}
