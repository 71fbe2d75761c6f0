#include "core/config/app_config.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_resets.h"
#include "features/wallets/services/wallet_service.h"
#include "features/wallets/services/wallet_socket_service.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/socket_rooms.h"
#include "support/stand_in_server.h"

#include <QJsonArray>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A complete wallet payload as the socket events carry it, with the amount as a string. Tests vary
// only the id and the owner, or remove a key to make it unreadable.
QJsonObject wallet(qint64 id, qint64 userId)
{
    return {{"id", id},
            {"type", 1},
            {"name", "Cash"},
            {"dateCreation", "2025-01-01T00:00:00Z"},
            {"userId", userId},
            {"devise", "MGA"},
            {"montant", "1500.00"},
            {"status", "active"}};
}

class WalletSocketServiceTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // The server is one shared instance, so it is reset before each test. The configuration
        // must hold its address before the service connects.
        server.reset();
        AppConfig config;
        config.set("API_URL", server.baseUrl());
        AppConfig::setCurrent(config);
        signIn(1);
        // The listener is the context object of these connections. Qt drops them when the fixture
        // is destroyed, so the lasting service never calls a lambda whose log is gone.
        QObject::connect(&service(), &WalletSocketService::onWalletCreated, &listener,
                         [this](const Wallet& w) { log << QStringLiteral("created %1").arg(w.id); });
        QObject::connect(
            &service(), &WalletSocketService::onWalletUpdated, &listener,
            [this](const Wallet& w) { log << QStringLiteral("updated %1 %2").arg(w.id).arg(w.name); });
        QObject::connect(&service(), &WalletSocketService::onWalletDeleted, &listener,
                         [this](qint64 id) { log << QStringLiteral("deleted %1").arg(id); });
    }
    void TearDown() override
    {
        service().disconnect();
        // The server learns of the disconnect a little later. Waiting for zero sockets keeps this
        // test's socket out of the next test's counts.
        EXPECT_TRUE(QTest::qWaitFor([this] { return rooms.socketCount() == 0; }, 5000));
    }

    static WalletSocketService& service() { return WalletSocketService::instance(); }
    // Stores both the user id and a token made for that same user. Signing in again overwrites the
    // id, which is how a test switches users.
    void signIn(int userId)
    {
        platform->secureStorage->values.insert(QStringLiteral("user_id"), QString::number(userId));
        runTask(AuthStorageService().saveAccessToken(server.tokenFor(userId)));
    }
    // Spins the event loop until the entry appears, so socket events can arrive meanwhile. It
    // looks for the entry anywhere in the log; order and extra entries are checked by comparing
    // the whole log afterwards.
    bool waitForLog(const QString& entry) const
    {
        return QTest::qWaitFor([&] { return log.contains(entry); }, 10000);
    }

    const StandInServer& server = StandInServer::shared();
    const SocketRooms rooms{server, QStringLiteral("/wallet")};
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    QObject listener;
    QStringList log;
};
} // namespace

TEST_F(WalletSocketServiceTest, AnnouncesTheChangesMadeThroughTheWalletRoutes)
{
    service().connect(1);
    ASSERT_TRUE(rooms.waitForJoins(1));
    EXPECT_TRUE(service().isConnected());
    EXPECT_EQ(rooms.roomMembers(1), 1);

    WalletService rest;
    const Wallet created = runTask(rest.createWallet(1, "Coffre", 1, "MGA", 10, false));
    runTask(rest.updateWallet(created.id, "Coffre-fort", 1, 1));
    // A room event that is no wallet change, sent between the update and the delete. The exact
    // comparison of the log below shows that it adds no entry.
    rooms.emitToRoom(1, "roomJoined", QJsonObject{{"userId", 1}});
    runTask(rest.deleteWallet(created.id, 1));

    const QString id = QString::number(created.id);
    ASSERT_TRUE(waitForLog("deleted " + id));
    EXPECT_EQ(log, (QStringList{"created " + id, "updated " + id + " Coffre-fort", "deleted " + id}));
}

TEST_F(WalletSocketServiceTest, DropsPayloadsThatDoNotReadOrBelongToAnotherUser)
{
    service().connect(1);
    ASSERT_TRUE(rooms.waitForJoins(1));
    QJsonObject withoutId = wallet(11, 1);
    withoutId.remove("id");
    // An array around an otherwise good wallet: the payload has to be the object itself.
    rooms.emitToRoom(1, "walletCreated", QJsonArray{wallet(10, 1)});
    rooms.emitToRoom(1, "walletCreated", withoutId);
    rooms.emitToRoom(1, "walletUpdated", wallet(12, 2)); // another user's wallet in this room
    // Four ways to miss a whole number under walletId: a string, a bare number, the wrong key and
    // a fraction.
    for (const QJsonValue& payload :
         {QJsonValue(QJsonObject{{"walletId", "13"}}), QJsonValue(13), QJsonValue(QJsonObject{{"id", 13}}),
          QJsonValue(QJsonObject{{"walletId", 13.5}})})
        rooms.emitToRoom(1, "walletDeleted", payload);
    // The good payload goes last as a marker. Once "created 14" is logged the earlier ones have
    // had their turn, so a log holding just that entry proves they were dropped.
    rooms.emitToRoom(1, "walletCreated", wallet(14, 1));
    ASSERT_TRUE(waitForLog("created 14"));
    EXPECT_EQ(log, QStringList{"created 14"});
    EXPECT_TRUE(service().isConnected());
}

TEST_F(WalletSocketServiceTest, ConnectingAgainJoinsAgainOrReplacesTheOtherUsersSocket)
{
    service().connect(1);
    ASSERT_TRUE(rooms.waitForJoins(1));
    // The same user again: the join count rises to 2 while the socket count stays at 1, so the
    // room is joined anew without a second connection.
    service().connect(1);
    ASSERT_TRUE(rooms.waitForJoins(2));
    EXPECT_EQ(rooms.socketCount(), 1);

    signIn(2);
    service().connect(2);
    // Both conditions are needed, since user 2 may be in the new room before the server has
    // noticed that user 1's socket closed.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return rooms.roomMembers(2) == 1 && rooms.roomMembers(1) == 0; }, 10000));
    EXPECT_EQ(rooms.socketCount(), 1);
    // Sent to the room that was left, followed by a marker to the current one. Seeing 21 without
    // 20 shows the old channel is silent.
    rooms.emitToRoom(1, "walletDeleted", QJsonObject{{"walletId", 20}});
    rooms.emitToRoom(2, "walletDeleted", QJsonObject{{"walletId", 21}});
    ASSERT_TRUE(waitForLog("deleted 21"));
    EXPECT_EQ(log, QStringList{"deleted 21"});
}

TEST_F(WalletSocketServiceTest, EverySessionEndClosesTheChannelAndForgetsTheUser)
{
    service().connect(1);
    ASSERT_TRUE(rooms.waitForJoins(1));
    SessionResets::run();
    // Checked without any wait: the service's own state is cleared by the time run() returns,
    // while the server's socket count needs the wait below.
    EXPECT_FALSE(service().isConnected());
    EXPECT_FALSE(service().userId().has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms.socketCount() == 0; }, 5000));

    rooms.emitToRoom(1, "walletDeleted", QJsonObject{{"walletId", 31}});
    QTest::qWait(1500); // longer than a reconnection delay
    EXPECT_EQ(rooms.socketCount(), 0);
    EXPECT_TRUE(log.isEmpty());
}
