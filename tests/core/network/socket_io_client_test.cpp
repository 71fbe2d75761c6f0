#include "core/network/socket_io_client.h"
#include "support/stand_in_server.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The compact form has no spaces or line breaks, and the expected log entries rely on that, as in
// "transactionDeleted [42]".
QString compact(const QJsonArray& args)
{
    return QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
}

// Writes what a client tells into a log: "connected", "disconnected: <reason>",
// "connectError: <message>", "<event> <args>".
class Recorder : public QObject {
  public:
    // The recorder is the context of each connection, so these end with it. The tests declare it
    // after the client, so it is destroyed first and logs nothing of the client's destruction.
    explicit Recorder(SocketIoClient* client)
    {
        connect(client, &SocketIoClient::connected, this, [this] { log << QStringLiteral("connected"); });
        connect(client, &SocketIoClient::disconnected, this,
                [this](const QString& reason) { log << QStringLiteral("disconnected: ") + reason; });
        connect(client, &SocketIoClient::connectError, this,
                [this](const QString& message) { log << QStringLiteral("connectError: ") + message; });
        connect(
            client, &SocketIoClient::eventReceived, this,
            [this](const QString& event, const QJsonArray& args) { log << event + u' ' + compact(args); });
    }
    // Returns at once when the entry is already in the log. To wait for a second occurrence,
    // compare count() instead.
    bool waitFor(const QString& entry, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return log.contains(entry); }, timeoutMs);
    }
    int count(const QString& entry) const { return static_cast<int>(log.count(entry)); }
    QStringList log;
};

// Answers the connect payload later, as the session store does, and counts the calls.
struct CountingAuth {
    QJsonObject payload;
    // Shared, so that copies of this struct and of its callbacks add to the same count.
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    SocketIoOptions::AuthCallback callback() const
    {
        // Captures copies of the payload and the counter, so the callback may outlive the struct
        // that made it.
        return [payload = payload, calls = calls](SocketIoOptions::AuthAnswer answer) {
            ++*calls;
            QTimer::singleShot(0, [answer, payload] { answer(payload); });
        };
    }
};

class SocketIoClientTest : public testing::Test {
  protected:
    // The server is shared between the tests, so the short heartbeat that one of them sets must
    // not reach the next. The post carries no values.
    void TearDown() override { server.call("POST", QStringLiteral("/__test/sockets/heartbeat")); }

    QUrl url(const QString& nsp) const { return QUrl(server.baseUrl() + nsp); }
    CountingAuth authFor(int userId) const { return {{{"token", server.tokenFor(userId)}}}; }

    std::unique_ptr<SocketIoClient> makeClient(const QString& nsp, const CountingAuth& auth,
                                               SocketIoOptions options = {})
    {
        // Replaces any auth callback already in the options. A test that needs a client without
        // one has to build it itself.
        options.auth = auth.callback();
        return std::make_unique<SocketIoClient>(url(nsp), std::move(options));
    }

    // Joins the user's room after every connect, as the live channels do.
    static void joinRoomOnConnect(SocketIoClient* client, int userId)
    {
        // The client is also the context, so the connection ends with it. The handler runs on each
        // connect, which is what brings the user back into the room after a reconnection.
        QObject::connect(client, &SocketIoClient::connected, client,
                         [client, userId] { client->emitEvent(QStringLiteral("joinUserRoom"), {userId}); });
    }

    void emitToRoom(const QString& nsp, int userId, const QString& event, const QJsonValue& payload) const
    {
        const ServerReply reply =
            server.call("POST", QStringLiteral("/__test/sockets/emit"),
                        {{"nsp", nsp}, {"userId", userId}, {"event", event}, {"payload", payload}});
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_EQ(reply.status, 200);
    }

    int roomMembers(const QString& nsp, int userId) const
    {
        const QJsonObject state =
            server.call("GET", QStringLiteral("/__test/sockets?nsp=") + nsp).json().object();
        return state.value(QStringLiteral("rooms"))
            .toObject()
            .value(QStringLiteral("user_%1").arg(userId))
            .toInt();
    }

    const StandInServer& server = StandInServer::shared();
};

// Waits for an acknowledgement and gives its arguments.
QJsonArray ackOf(SocketIoClient& client, const QString& event, const QJsonArray& args)
{
    // An optional tells an acknowledgement without arguments from none at all.
    std::optional<QJsonArray> answer;
    // Lives as long as this call. If the wait times out, a late acknowledgement is dropped with
    // its context and does not write into an answer that no longer exists.
    QObject context;
    EXPECT_TRUE(client.emitEvent(event, args, &context, [&](const QJsonArray& a) { answer = a; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000)) << event.toStdString();
    return answer.value_or(QJsonArray{});
}
} // namespace

TEST_F(SocketIoClientTest, ConnectsWithTheAuthPayloadAndHeadersAndExchangesEventsAndAcks)
{
    const CountingAuth auth = authFor(1);
    SocketIoOptions options;
    options.extraHeaders = {{"Authorization", "Bearer header-token"}};
    auto client = makeClient(QStringLiteral("/test-echo"), auth, options);
    Recorder recorder(client.get());
    EXPECT_FALSE(client->emitEvent(QStringLiteral("echo"), {1})); // not connected yet

    client->open();
    EXPECT_TRUE(client->isActive());
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("connected")));
    EXPECT_TRUE(client->isConnected());
    EXPECT_EQ(*auth.calls, 1);

    // The server acknowledges this event with what it received when the client connected, so
    // payload and headers are checked as they arrived there.
    const QJsonObject handshake = ackOf(*client, QStringLiteral("handshake"), {}).first().toObject();
    EXPECT_EQ(handshake.value("auth").toObject(), auth.payload);
    EXPECT_EQ(handshake.value("headers").toObject().value("authorization").toString(), "Bearer header-token");

    // Without an acknowledgement the server answers with an event, with one in the acknowledgement.
    const QJsonArray args{1, "deux", QJsonObject{{"trois", 3.5}}, QJsonValue::Null, QJsonArray{true}};
    EXPECT_TRUE(client->emitEvent(QStringLiteral("echo"), args));
    EXPECT_TRUE(recorder.waitFor(QStringLiteral("echo ") + compact(args)));

    // Two acknowledgements of the same event are pending at once, and each must reach its own
    // callback.
    QJsonArray first, second;
    QObject context;
    client->emitEvent(QStringLiteral("echo"), {"first"}, &context, [&](const QJsonArray& a) { first = a; });
    client->emitEvent(QStringLiteral("echo"), {"second"}, &context, [&](const QJsonArray& a) { second = a; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first.isEmpty() && !second.isEmpty(); }, 10000));
    EXPECT_EQ(first, QJsonArray{"first"});
    EXPECT_EQ(second, QJsonArray{"second"});
    // One echo entry for three echo calls: the two with an acknowledgement produced no event.
    EXPECT_EQ(recorder.log, (QStringList{"connected", "echo " + compact(args)}));
}

TEST_F(SocketIoClientTest, RefusedAuthEndsInConnectErrorWithoutRetrying)
{
    struct Case {
        const char* name;
        std::optional<QJsonObject> payload; // nothing: no auth callback at all
    };
    const Case cases[] = {
        {"no payload", std::nullopt},
        {"empty payload", QJsonObject{}},
        {"forged token", QJsonObject{{"token", "forged"}}},
    };
    for (const Case& c : cases) {
        // Without a payload this object is still made but never handed to the client, so its count
        // has to stay at 0.
        CountingAuth auth{c.payload.value_or(QJsonObject{})};
        SocketIoOptions options;
        if (c.payload)
            options.auth = auth.callback();
        // Built directly because makeClient() would set an auth callback in every case.
        SocketIoClient client(url(QStringLiteral("/transaction")), options);
        Recorder recorder(&client);
        client.open();
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("connectError: unauthorized"))) << c.name;
        EXPECT_FALSE(client.isActive()) << c.name;
        QTest::qWait(1500); // longer than the first reconnection delay
        EXPECT_EQ(recorder.log, QStringList{"connectError: unauthorized"}) << c.name;
        EXPECT_EQ(*auth.calls, c.payload ? 1 : 0) << c.name;

        // Opening again makes a new attempt, with the auth callback asked again.
        client.open();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return recorder.count("connectError: unauthorized") == 2; }, 10000));
        EXPECT_EQ(*auth.calls, c.payload ? 2 : 0) << c.name;
    }
}

TEST_F(SocketIoClientTest, NamespacesAreIsolatedAndForeignRoomsAreRefused)
{
    auto transactions = makeClient(QStringLiteral("/transaction"), authFor(1));
    auto wallets = makeClient(QStringLiteral("/wallet"), authFor(1));
    Recorder onTransactions(transactions.get()), onWallets(wallets.get());
    // Both are opened before either is awaited, so the two namespaces connect side by side.
    for (SocketIoClient* client : {transactions.get(), wallets.get()})
        client->open();
    ASSERT_TRUE(onTransactions.waitFor("connected") && onWallets.waitFor("connected"));

    // Another user's room is refused; one's own is joined.
    EXPECT_EQ(ackOf(*transactions, "joinUserRoom", {2}),
              (QJsonArray{QJsonObject{{"ok", false}, {"message", "Forbidden"}}}));
    EXPECT_EQ(ackOf(*transactions, "joinUserRoom", {1}), (QJsonArray{QJsonObject{{"ok", true}}}));
    EXPECT_EQ(ackOf(*wallets, "joinUserRoom", {1}), (QJsonArray{QJsonObject{{"ok", true}}}));

    // Goes out first on purpose. Had the client been let into the room of user 2, this event would
    // stand in its log before the one with 42.
    emitToRoom("/transaction", 2, "transactionDeleted", 1);
    emitToRoom("/wallet", 1, "walletDeleted", QJsonObject{{"walletId", 5}});
    emitToRoom("/transaction", 1, "transactionDeleted", 42);
    // The server sends in order on each link: what arrives after the last event would have come before it.
    ASSERT_TRUE(onTransactions.waitFor("transactionDeleted [42]"));
    ASSERT_TRUE(onWallets.waitFor(R"(walletDeleted [{"walletId":5}])"));
    // The refused join left no entry, and the wallet event did not cross over to this namespace.
    EXPECT_EQ(onTransactions.log,
              (QStringList{"connected", R"(roomJoined [{"userId":1}])", "transactionDeleted [42]"}));
    EXPECT_EQ(onWallets.log, (QStringList{"connected", R"(roomJoined [{"userId":1}])",
                                          R"(walletDeleted [{"walletId":5}])"}));
}

TEST_F(SocketIoClientTest, ReconnectsAfterTheServerRestartsAsksForAuthAgainAndRejoins)
{
    const CountingAuth auth = authFor(1);
    auto client = makeClient(QStringLiteral("/transaction"), auth);
    joinRoomOnConnect(client.get(), 1);
    Recorder recorder(client.get());
    client->open();
    ASSERT_TRUE(recorder.waitFor(R"(roomJoined [{"userId":1}])"));

    // Started before the restart is requested, so the measured time covers the full 1500 ms of
    // downtime.
    QElapsedTimer down;
    down.start();
    server.call("POST", QStringLiteral("/__test/sockets/restart"), {{"downMs", 1500}});
    ASSERT_TRUE(recorder.waitFor("disconnected: transport close"));
    EXPECT_TRUE(client->isActive()); // waiting to reconnect
    // The first "connected" is still in the log, so waitFor() would return at once; only the count
    // shows the second connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.count("connected") == 2; }, 15000))
        << recorder.log.join('\n').toStdString();
    EXPECT_GE(down.elapsed(), 1500);
    EXPECT_GE(*auth.calls, 2);
    // The new connection is not in the room until the connect handler joins again, so the event
    // below must wait for this.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.count(R"(roomJoined [{"userId":1}])") == 2; }, 5000));

    emitToRoom("/transaction", 1, "transactionDeleted", 7);
    EXPECT_TRUE(recorder.waitFor("transactionDeleted [7]"));
}

TEST_F(SocketIoClientTest, AnswersPingsAndTreatsASilentLinkAsDead)
{
    // With these values a link counts as dead 200 + 300 = 500 ms after the last sign of the
    // server, which keeps the test short.
    server.call("POST", QStringLiteral("/__test/sockets/heartbeat"),
                {{"pingInterval", 200}, {"pingTimeout", 300}});
    auto client = makeClient(QStringLiteral("/transaction"), authFor(1));
    joinRoomOnConnect(client.get(), 1);
    Recorder recorder(client.get());
    client->open();
    ASSERT_TRUE(recorder.waitFor(R"(roomJoined [{"userId":1}])"));

    // Several pings go by: the server would drop a client that does not answer them.
    QTest::qWait(1200);
    EXPECT_TRUE(client->isConnected());

    QElapsedTimer silent;
    silent.start();
    const ServerReply silenced =
        server.call("POST", "/__test/sockets/silence", {{"nsp", "/transaction"}, {"userId", 1}});
    EXPECT_EQ(silenced.json().object().value("silenced").toInt(), 1);
    ASSERT_TRUE(recorder.waitFor("disconnected: ping timeout", 5000));
    // The limit runs from the last ping, not from the silence. If that ping came 200 ms earlier,
    // 500 - 200 = 300 ms remain, and the bound leaves 50 ms of slack.
    EXPECT_GE(silent.elapsed(), 250); // the last ping came at most 200 ms before
    EXPECT_LE(silent.elapsed(), 2000);
    // A dead link is retried, unlike the deliberate disconnects of the next test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.count("connected") == 2; }, 10000));
}

TEST_F(SocketIoClientTest, NoReconnectionAfterAPurposefulDisconnectOnEitherSide)
{
    // The server's own disconnect.
    const CountingAuth auth = authFor(1);
    auto kicked = makeClient(QStringLiteral("/test-echo"), auth);
    Recorder onKicked(kicked.get());
    kicked->open();
    ASSERT_TRUE(onKicked.waitFor("connected"));
    // Asks the server to end the connection from its side.
    kicked->emitEvent("disconnectMe");
    ASSERT_TRUE(onKicked.waitFor("disconnected: io server disconnect"));
    EXPECT_FALSE(kicked->isActive());

    // The client's own, with an acknowledgement still pending: it never runs.
    auto leaving = makeClient(QStringLiteral("/test-echo"), auth);
    Recorder onLeaving(leaving.get());
    leaving->open();
    ASSERT_TRUE(onLeaving.waitFor("connected"));
    bool acked = false;
    leaving->emitEvent("echo", {1}, leaving.get(), [&](const QJsonArray&) { acked = true; });
    leaving->close();
    // Checked without running the event loop in between, so the signal must have come from within
    // close().
    EXPECT_EQ(onLeaving.log, (QStringList{"connected", "disconnected: io client disconnect"}));
    EXPECT_FALSE(leaving->isActive());
    EXPECT_FALSE(leaving->emitEvent("echo", {2}));

    // The first reconnection delay is 1000 ms spread by half, so it stays below 1500 ms and a
    // wrong attempt would have started by now.
    QTest::qWait(1500);
    EXPECT_FALSE(acked);
    // One call for each client, as both use the same counter. A reconnection of either would make
    // it 3.
    EXPECT_EQ(*auth.calls, 2);
    EXPECT_EQ(onKicked.log.size(), 2);
    EXPECT_EQ(onLeaving.log.size(), 2);
}

TEST_F(SocketIoClientTest, AckWhoseContextIsGoneIsDropped)
{
    auto client = makeClient(QStringLiteral("/test-echo"), authFor(1));
    Recorder recorder(client.get());
    client->open();
    ASSERT_TRUE(recorder.waitFor("connected"));

    bool goneCalled = false;
    auto gone = std::make_unique<QObject>();
    client->emitEvent("echo", {1}, gone.get(), [&](const QJsonArray&) { goneCalled = true; });
    // The event loop has not run since the event was sent, so the acknowledgement cannot have
    // arrived before its context goes.
    gone.reset();
    EXPECT_EQ(ackOf(*client, "echo", {2}), QJsonArray{2}); // answered after the first one
    EXPECT_FALSE(goneCalled);
}

TEST_F(SocketIoClientTest, FailedAttemptsAreRetriedWithGrowingDelays)
{
    // Listening and closing again yields a port on which nothing answers, so each attempt is
    // refused quickly.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();

    SocketIoOptions options;
    options.reconnectionDelayMs = 100;
    options.reconnectionDelayMaxMs = 400;
    // The middle draw means no spread, so the gaps below can be stated as exact numbers.
    options.random = [] { return 0.5; };
    SocketIoClient client(QUrl(QStringLiteral("http://127.0.0.1:%1/transaction").arg(port)), options);
    QList<qint64> failures;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&client, &SocketIoClient::connectError, [&] { failures << clock.elapsed(); });
    client.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return failures.size() == 5; }, 10000));
    client.close();
    EXPECT_FALSE(client.isActive());

    // Five failures make four gaps. The delay doubles from 100 to 200 and 400, and the next step
    // of 800 is cut to the ceiling of 400.
    const int expectedGaps[] = {100, 200, 400, 400};
    for (int i = 0; i < 4; ++i) {
        // The gap holds the delay and the time the next attempt takes to fail. It can therefore
        // not be shorter than the delay, and 150 ms are allowed on top.
        const qint64 gap = failures[i + 1] - failures[i];
        EXPECT_GE(gap, expectedGaps[i]) << i;
        EXPECT_LT(gap, expectedGaps[i] + 150) << i;
    }
    // Longer than the ceiling of 400 ms, so an attempt still pending would show.
    QTest::qWait(600);
    EXPECT_EQ(failures.size(), 5); // closed on purpose: no more attempts
}

// A peer of our own for what the real server never does: silence before the
// handshake, a handshake without heartbeat values, and malformed packets.
class ScriptedPeer : public QObject {
  public:
    ScriptedPeer() : m_server(QStringLiteral("peer"), QWebSocketServer::NonSecureMode)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            QWebSocket* socket = m_server.nextPendingConnection();
            // The peer becomes the owner of the socket and destroys it with itself.
            socket->setParent(this);
            ++connections;
            connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& message) {
                received << message;
                // In the Socket.IO protocol "40" is the client's request to join a namespace.
                // These replies therefore follow a handshake the client has accepted.
                if (message.startsWith(u"40"))
                    for (const QString& reply : std::as_const(afterConnect))
                        socket->sendTextMessage(reply);
            });
            for (const QString& message : std::as_const(onOpen))
                socket->sendTextMessage(message);
        });
    }
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/transaction").arg(m_server.serverPort()));
    }

    // Tests fill the first two lists after construction and before the client opens. They are read
    // again for each connection, so a client that reconnects meets the same script.
    QStringList onOpen, afterConnect, received;
    int connections = 0;

  private:
    QWebSocketServer m_server;
};

TEST(SocketIoClientAgainstAScriptedPeer, TimesOutASilentPeerAndRefusesABadHandshake)
{
    struct Case {
        const char* name;
        QStringList onOpen;
        const char* error;
    };
    const Case cases[] = {
        {"silent", {}, "connectError: timeout"},
        {"no heartbeat", {R"(0{"sid":"a"})"}, "connectError: handshake error"},
        {"not json", {"0{sid"}, "connectError: handshake error"},
    };
    for (const Case& c : cases) {
        ScriptedPeer peer;
        peer.onOpen = c.onOpen;
        SocketIoOptions options;
        // The peer accepts the WebSocket at once, so the silent case shows that the limit also
        // covers the wait for the handshake on an open link.
        options.connectTimeoutMs = 300;
        // First delay and ceiling are equal, so the second attempt that each case waits for comes
        // soon.
        options.reconnectionDelayMs = 50;
        options.reconnectionDelayMaxMs = 50;
        SocketIoClient client(peer.url(), options);
        Recorder recorder(&client);
        client.open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.count(c.error) == 2; }, 5000)) << c.name;
        EXPECT_GE(peer.connections, 2) << c.name; // tried again
        EXPECT_FALSE(recorder.log.contains("connected")) << c.name;
    }
}

TEST(SocketIoClientAgainstAScriptedPeer, DropsMalformedPacketsAndKeepsTheLink)
{
    ScriptedPeer peer;
    // A complete handshake with a heartbeat of 45 seconds in total, so the link cannot time out
    // during the test although the peer sends no pings.
    peer.onOpen = {R"(0{"sid":"a","upgrades":[],"pingInterval":25000,"pingTimeout":20000})"};
    // Sent in one go and handled in order. The first reply completes the connection and the last
    // is a valid event that marks the end: once it is logged, the packets between them have been
    // dealt with, and a log of two entries shows that they left no trace.
    peer.afterConnect = {
        R"(40/transaction,{"sid":"b"})",
        R"(42/transaction,["transactionCreated",{"id":1})", // cut
        R"(42/transaction,[42])",                           // no event name
        R"(45-/transaction,["x",{"_placeholder":true,"num":0}])",
        R"(42/wallet,["walletCreated",{}])", // another namespace
        R"(43/transaction,99[true])",        // an ack nobody waits for
        "4",
        "6",
        "9zzz",
        "",
        R"(42/transaction,["transactionDeleted",42])",
    };
    SocketIoClient client(peer.url());
    Recorder recorder(&client);
    client.open();
    ASSERT_TRUE(recorder.waitFor("transactionDeleted [42]"));
    EXPECT_EQ(recorder.log, (QStringList{"connected", "transactionDeleted [42]"}));
    EXPECT_TRUE(client.isConnected());
    EXPECT_TRUE(peer.received.contains("40/transaction,")); // no auth callback: no payload
}

TEST(SocketIoClientAgainstAScriptedPeer, WatchesTheLinkForTheServersHeartbeatAtMostADay)
{
    using std::chrono::milliseconds;
    // The watched time is the sum of the two values: 25000 + 20000 = 45000 ms. Two times
    // 2000000000 is above the int maximum of 2147483647, and two times 9e18 is beyond a 64-bit
    // integer too, so both must end at the cap and not at a wrapped or negative time.
    const struct {
        const char* handshake;
        milliseconds watched;
    } cases[] = {
        {R"(0{"sid":"a","upgrades":[],"pingInterval":25000,"pingTimeout":20000})", milliseconds(45000)},
        // Each fits an int; their sum does not.
        {R"(0{"sid":"a","upgrades":[],"pingInterval":2000000000,"pingTimeout":2000000000})",
         SocketIoClient::kMaxDeadLinkTimeout},
        {R"(0{"sid":"a","upgrades":[],"pingInterval":9e18,"pingTimeout":9e18})",
         SocketIoClient::kMaxDeadLinkTimeout},
    };
    for (const auto& c : cases) {
        ScriptedPeer peer;
        peer.onOpen = {QString::fromLatin1(c.handshake)};
        peer.afterConnect = {R"(40/transaction,{"sid":"b"})"};
        SocketIoClient client(peer.url());
        client.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.isConnected(); }, 5000)) << c.handshake;
        EXPECT_EQ(client.deadLinkTimeout(), c.watched) << c.handshake;
    }
}

// Deletes the client from within each kind of callback it makes, one stage per round. After such a
// callback returns, the client's code must not touch its own members again.
TEST_F(SocketIoClientTest, CanBeDestroyedInsideItsOwnCallbacks)
{
    enum class Stage { Auth, Connected, Event, Ack, ConnectError, Disconnected };
    for (const Stage stage : {Stage::Auth, Stage::Connected, Stage::Event, Stage::Ack, Stage::ConnectError,
                              Stage::Disconnected}) {
        const QString token = server.tokenFor(1);
        SocketIoClient* client = nullptr;
        SocketIoOptions::AuthAnswer lateAnswer;
        SocketIoOptions options;
        // The client is captured by reference because it does not exist yet; the pointer is set
        // below, before open() can lead to this call.
        options.auth = [&client, &lateAnswer, stage, token](SocketIoOptions::AuthAnswer answer) {
            if (stage == Stage::Auth) {
                // The answer is kept before the client goes, so that it can be called after the
                // deletion. Nothing captured is used after the delete.
                lateAnswer = answer;
                delete client;
                return;
            }
            // An empty payload is refused by the server, which brings about the connect error that
            // this stage needs.
            answer(stage == Stage::ConnectError ? QJsonObject{} : QJsonObject{{"token", token}});
        };
        client = new SocketIoClient(url("/test-echo"), options);
        // Becomes null when the client is destroyed. The raw pointer would dangle by then, so the
        // wait below looks at this one.
        const QPointer<SocketIoClient> alive(client);
        switch (stage) {
        case Stage::Connected:
            QObject::connect(client, &SocketIoClient::connected, [client] { delete client; });
            break;
        case Stage::Event:
            QObject::connect(client, &SocketIoClient::connected,
                             [client] { client->emitEvent("echo", {1}); });
            QObject::connect(client, &SocketIoClient::eventReceived, [client] { delete client; });
            break;
        case Stage::Ack:
            QObject::connect(client, &SocketIoClient::connected, [client] {
                // The client is also the context of its own acknowledgement, so the callback
                // destroys the object it is bound to while it runs.
                client->emitEvent("echo", {1}, client, [client](auto&&) { delete client; });
            });
            break;
        case Stage::ConnectError:
            QObject::connect(client, &SocketIoClient::connectError, [client] { delete client; });
            break;
        case Stage::Disconnected:
            // The server is asked to disconnect, so the signal comes while the client handles a
            // message from the link and not from a call to close().
            QObject::connect(client, &SocketIoClient::connected,
                             [client] { client->emitEvent("disconnectMe"); });
            QObject::connect(client, &SocketIoClient::disconnected, [client] { delete client; });
            break;
        // Needs no connection here, as the auth callback above does the deleting.
        case Stage::Auth:
            break;
        }
        client->open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 10000)) << static_cast<int>(stage);
        // Only the auth stage has filled this; in the other rounds it is empty and must not be
        // called.
        if (lateAnswer)
            lateAnswer({{"token", token}}); // an answer for a client that is gone changes nothing
        // Runs the event loop once more, so that anything the destroyed client left queued comes
        // up within its own round.
        QTest::qWait(50);
    }
}
