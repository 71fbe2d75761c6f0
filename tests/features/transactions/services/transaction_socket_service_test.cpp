/*
 * Drives the TransactionSocketService singleton against a socket server and checks which room
 * events come out as created, updated or deleted signals. The fixture stores a token, records the
 * signals as text lines in one log, and after each test disconnects and waits until the server
 * counts no sockets. Tests connect, wait for the server to report the join, and only then emit,
 * since an event sent to a room before the join would be missed. Where something must be ignored,
 * a valid event is sent last and the whole log is compared once it has arrived.
 */
#include "core/config/app_config.h"
#include "core/services/auth_storage_service.h"
#include "features/transactions/services/transaction_socket_service.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/socket_rooms.h"
#include "support/stand_in_server.h"

#include <QJsonArray>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A row as the server sends it, in the transaction map format.
QJsonObject row(qint64 id, qint64 userId)
{
    // Only the id and the owner vary; the rest is a complete row, so a test can spoil one by
    // removing a single field, as is done with the amount.
    return {{"id", id},
            {"userId", userId},
            {"typeId", 1},
            {"montant", -1500},
            {"description", "Taxi"},
            {"dateTransaction", "2026-03-14T08:30:00.000Z"},
            {"dateCreation", "2026-03-14T08:30:05.000Z"},
            {"categorieId", 4},
            {"walletId", 3}};
}

class TransactionSocketServiceTest : public testing::Test {
  protected:
    void SetUp() override
    {
        AppConfig config;
        config.set("API_URL", server.baseUrl());
        AppConfig::setCurrent(config);
        signIn(1);
        // The listener is the context object of these connections, so they end when it is
        // destroyed with the fixture. The singleton lives on, and would otherwise call lambdas
        // that hold a dead fixture.
        QObject::connect(&service(), &TransactionSocketService::onTransactionCreated, &listener,
                         [this](const Transaction& t) { log << QStringLiteral("created %1").arg(t.id); });
        QObject::connect(&service(), &TransactionSocketService::onTransactionUpdated, &listener,
                         [this](const Transaction& t) { log << QStringLiteral("updated %1").arg(t.id); });
        QObject::connect(&service(), &TransactionSocketService::onTransactionDeleted, &listener,
                         [this](qint64 id) { log << QStringLiteral("deleted %1").arg(id); });
    }
    void TearDown() override
    {
        service().disconnect();
        // Closing takes a moment to reach the server. Waiting for zero sockets keeps this test's
        // connection out of the socket and room counts of the next one.
        EXPECT_TRUE(QTest::qWaitFor([this] { return rooms.socketCount() == 0; }, 5000));
    }

    static TransactionSocketService& service() { return TransactionSocketService::instance(); }
    void signIn(int userId) { runTask(AuthStorageService().saveAccessToken(server.tokenFor(userId))); }

    // Returns as soon as the entry is there, or false after 10 seconds. It says nothing about
    // order or extra entries, which is why the tests compare the whole log afterwards.
    bool waitForLog(const QString& entry) const
    {
        return QTest::qWaitFor([&] { return log.contains(entry); }, 10000);
    }

    const StandInServer& server = StandInServer::shared();
    // Declared after the server because it is built from it, and members are initialised in the
    // order of their declaration.
    const SocketRooms rooms{server, QStringLiteral("/transaction")};
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    QObject listener;
    QStringList log;
};
} // namespace

TEST_F(TransactionSocketServiceTest, TurnsTheRoomsEventsIntoStreamsAfterTheCurrentStep)
{
    service().connect(1);
    ASSERT_TRUE(rooms.waitForJoins(1));
    EXPECT_TRUE(service().isConnected());
    EXPECT_EQ(rooms.roomMembers(1), 1);

    rooms.emitToRoom(1, "transactionCreated", row(10, 1));
    rooms.emitToRoom(1, "transactionUpdated", row(10, 1));
    // An event that is not about a transaction is put between the others; it must add no line to
    // the log.
    rooms.emitToRoom(1, "roomJoined", QJsonObject{});
    rooms.emitToRoom(1, "transactionDeleted", 10);
    ASSERT_TRUE(waitForLog("deleted 10"));
    EXPECT_EQ(log, (QStringList{"created 10", "updated 10", "deleted 10"}));
}

TEST_F(TransactionSocketServiceTest, AnnouncesTheChangesMadeThroughTheTransactionRoutes)
{
    service().connect(1);
    ASSERT_TRUE(rooms.waitForJoins(1));
    const QString token = *runTask(AuthStorageService().getAccessToken());

    // Nothing is emitted by hand here: the changes go through the HTTP routes, and the server
    // itself has to tell the room. One create, one patch and one delete must give exactly three
    // lines in that order.
    const ServerReply created = server.call(
        "POST", QStringLiteral("/transaction"),
        {{"typeId", 1}, {"montant", 1500}, {"dateTransaction", "2026-03-14T08:30:00Z"}, {"walletId", 3}},
        token);
    ASSERT_EQ(created.status, 201) << created.body.toStdString();
    const qint64 id = created.json().object().value("id").toInteger();
    EXPECT_EQ(
        server.call("PATCH", QStringLiteral("/transaction/%1").arg(id), {{"montant", 2000}}, token).status,
        200);
    EXPECT_EQ(server.call("DELETE", QStringLiteral("/transaction/%1").arg(id), {}, token).status, 200);

    ASSERT_TRUE(waitForLog(QStringLiteral("deleted %1").arg(id)));
    EXPECT_EQ(log, (QStringList{QStringLiteral("created %1").arg(id), QStringLiteral("updated %1").arg(id),
                                QStringLiteral("deleted %1").arg(id)}));
}

TEST_F(TransactionSocketServiceTest, ReadsBothDeletionFormsAndDropsAnythingElse)
{
    service().connect(1);
    ASSERT_TRUE(rooms.waitForJoins(1));
    // Near misses of the two accepted forms: a number as text, a fraction, a text id under the
    // right key, a number under the wrong key, an array and null. None may be converted into an
    // id.
    const QJsonValue dropped[] = {"42",
                                  42.5,
                                  QJsonObject{{"transactionId", "42"}},
                                  QJsonObject{{"id", 42}},
                                  QJsonArray{42},
                                  QJsonValue::Null};
    for (const QJsonValue& payload : dropped)
        rooms.emitToRoom(1, "transactionDeleted", payload);
    // The two accepted forms, a bare whole number and an object with a numeric transactionId, go
    // last. When "deleted 43" is logged, the six payloads before it have been handled without
    // leaving a line.
    rooms.emitToRoom(1, "transactionDeleted", 42);
    rooms.emitToRoom(1, "transactionDeleted", QJsonObject{{"transactionId", 43}});
    ASSERT_TRUE(waitForLog("deleted 43"));
    EXPECT_EQ(log, (QStringList{"deleted 42", "deleted 43"}));
}

TEST_F(TransactionSocketServiceTest, DropsRowsThatDoNotReadOrBelongToAnotherUserAndKeepsWorking)
{
    service().connect(1);
    ASSERT_TRUE(rooms.waitForJoins(1));
    // Three unreadable payloads follow: a row without its amount, a good row wrapped in an array,
    // and plain text. The valid row 14 at the end proves that the service still listens after
    // them.
    QJsonObject withoutAmount = row(11, 1);
    withoutAmount.remove("montant");
    rooms.emitToRoom(1, "transactionCreated", withoutAmount);
    rooms.emitToRoom(1, "transactionCreated", QJsonArray{row(12, 1)});
    rooms.emitToRoom(1, "transactionUpdated", "not a row");
    rooms.emitToRoom(1, "transactionCreated", row(13, 2)); // another user's row in this room
    rooms.emitToRoom(1, "transactionCreated", row(14, 1));
    ASSERT_TRUE(waitForLog("created 14"));
    EXPECT_EQ(log, QStringList{"created 14"});
    EXPECT_TRUE(service().isConnected());
}

TEST_F(TransactionSocketServiceTest, ConnectingTwiceForTheSameUserKeepsOneSocketAndJoinsAgain)
{
    service().connect(1);
    ASSERT_TRUE(rooms.waitForJoins(1));
    service().connect(1);
    // Two joins but one socket and one room member: the second connect sends the join again over
    // the open socket instead of opening another.
    ASSERT_TRUE(rooms.waitForJoins(2));
    EXPECT_EQ(rooms.socketCount(), 1);
    EXPECT_EQ(rooms.roomMembers(1), 1);
}

TEST_F(TransactionSocketServiceTest, ConnectingAnotherUserClosesTheFirstSocket)
{
    service().connect(1);
    ASSERT_TRUE(rooms.waitForJoins(1));

    // The new token is stored before connecting, because the connection presents whatever token is
    // in storage at that moment.
    signIn(2);
    service().connect(2);
    // Both conditions are awaited together, as the server may see the new join and the old
    // departure in either order.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return rooms.roomMembers(2) == 1 && rooms.roomMembers(1) == 0; }, 10000));
    EXPECT_EQ(rooms.socketCount(), 1);
    EXPECT_EQ(service().userId(), 2);

    // The event for the old room is sent first, so a first socket still listening would have the
    // chance to log row 20 before row 21 ends the wait.
    rooms.emitToRoom(1, "transactionCreated", row(20, 1));
    rooms.emitToRoom(2, "transactionCreated", row(21, 2));
    ASSERT_TRUE(waitForLog("created 21"));
    EXPECT_EQ(log, QStringList{"created 21"});
}

TEST_F(TransactionSocketServiceTest, ASocketStillTryingToConnectIsReplacedNotLeftRunning)
{
    // While the server refuses connections the first socket keeps trying; the second connect replaces it.
    server.call("POST", QStringLiteral("/__test/sockets/restart"), {{"downMs", 1500}});
    service().connect(1);
    // 300 ms falls well inside the 1500 ms outage, so the first socket has had time to try and
    // fail but cannot have connected.
    QTest::qWait(300);
    EXPECT_FALSE(service().isConnected());
    service().connect(1);
    ASSERT_TRUE(rooms.waitForJoins(1));
    QTest::qWait(3000); // long enough for a forgotten socket to come back too
    EXPECT_EQ(rooms.socketCount(), 1);
    // A first socket left running would join as well once the server is back, making this 2.
    EXPECT_EQ(rooms.sockets().value("joins").toInt(), 1);
}

TEST_F(TransactionSocketServiceTest, RejoinsAfterTheServerRestarts)
{
    service().connect(1);
    ASSERT_TRUE(rooms.waitForJoins(1));
    server.call("POST", QStringLiteral("/__test/sockets/restart"), {{"downMs", 300}});
    // The drop has to be seen first. Waiting straight away for isConnected() could succeed on the
    // old connection, before the restart had any effect.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service().isConnected(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service().isConnected(); }, 15000));
    ASSERT_TRUE(rooms.waitForJoins(1)); // a new socket on the server, joined again

    rooms.emitToRoom(1, "transactionDeleted", 30);
    EXPECT_TRUE(waitForLog("deleted 30"));
}

TEST_F(TransactionSocketServiceTest, EachReconnectionPresentsTheTokenStoredAtThatMoment)
{
    service().connect(1);
    ASSERT_TRUE(rooms.waitForJoins(1));

    // Without a stored token the reconnection after a drop is refused.
    runTask(AuthStorageService().saveAccessToken({}));
    server.call("POST", QStringLiteral("/__test/sockets/restart"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service().isConnected(); }, 5000));
    // Leaves time for reconnection attempts, so the checks below show that they were refused and
    // not merely that none had been made yet.
    QTest::qWait(2000);
    EXPECT_FALSE(service().isConnected());
    EXPECT_EQ(rooms.socketCount(), 0);

    signIn(1);
    // A connect for the same user has to work after the refusals, now that a token is stored
    // again.
    service().connect(1);
    EXPECT_TRUE(rooms.waitForJoins(1));
}

TEST_F(TransactionSocketServiceTest, DisconnectAtSessionEndLeavesTheRoomAndForgetsTheUser)
{
    service().connect(1);
    ASSERT_TRUE(rooms.waitForJoins(1));
    service().disconnect();
    EXPECT_FALSE(service().isConnected());
    EXPECT_FALSE(service().userId().has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms.socketCount() == 0; }, 5000));

    // The room should be empty by now, so this event reaches nobody; the log checked at the end
    // must stay empty.
    rooms.emitToRoom(1, "transactionDeleted", 40);
    QTest::qWait(1500); // longer than a reconnection delay
    EXPECT_EQ(rooms.socketCount(), 0);
    EXPECT_TRUE(log.isEmpty());
}
