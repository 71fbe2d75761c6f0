#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "core/providers/user_profile_provider.h"
#include "core/services/session_resets.h"
#include "features/home/services/home_cache.h"
#include "features/home/services/home_data_lifecycle.h"
#include "features/home/services/home_services.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/services/transaction_socket_service.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/services/wallet_socket_service.h"
#include "support/home_samples.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/socket_rooms.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
constexpr qint64 kUser = 1;

// Keeps the text of each message shown, so a test can tell silence from a notice. It reports
// itself as shown by default and ignores requests to hide.
class RecordingMessages : public MessageHost {
  public:
    bool isShown() const override { return shown; }
    void hideCurrent() override {}
    void show(const FloatingMessage& message) override { texts << message.text; }
    bool shown = true;
    QStringList texts;
};

class RecordingHomeServices : public HomeServices {
  public:
    void showWalletCreatedNotification(const QString& body, const QString& title,
                                       const QString& name) override
    {
        // Fills the {walletName} placeholder in a copy, because body is const, and joins title and
        // text with a bar: "Wallet Created|Your wallet "W3" has been...". One string per notice
        // lets a test compare the whole list at once.
        notices << title + u'|' + QString(body).replace(QStringLiteral("{walletName}"), name);
    }
    void showWalletDeletedNotification(const QString& body, const QString& title) override
    {
        notices << title + u'|' + body;
    }
    void invalidateUnreadCount() override { ++unreadInvalidations; }
    QStringList notices;
    int unreadInvalidations = 0;
};

Wallet wallet(qint64 id, double balance)
{
    return Wallet::fromJson(HomeSamples::wallet(id, balance));
}

// Day 14 is the day the tests treat as today, so row(5) belongs in today's list while row(20, 13)
// is yesterday's.
Transaction row(qint64 id, int day = 14, double montant = 2500)
{
    return Transaction::fromJson(HomeSamples::row(id, day, montant));
}

class HomeLifecycle : public testing::Test {
  protected:
    void SetUp() override { setUpAgainst(peer.baseUrl(), QStringLiteral("tok")); }
    void TearDown() override
    {
        // The lifecycle goes first, while the sockets and container it works with still exist. The
        // sockets are singletons, so they are disconnected by hand or they would carry this test's
        // user into the next one.
        lifecycle.reset();
        TransactionSocketService::instance().disconnect();
        WalletSocketService::instance().disconnect();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }
    void setUpAgainst(const QString& baseUrl, const QString& token)
    {
        pointAt(baseUrl);
        platform->secureStorage->values.insert(QStringLiteral("access_token"), token);
        platform->secureStorage->values.insert(QStringLiteral("user_id"), QString::number(kUser));
        TransactionApiService::clearMemoryCaches();
        container = std::make_shared<ProviderContainer>();
        // The override is registered before the container becomes current, so that readers get the
        // recording double from the start.
        container->overrideWith(homeServicesProvider,
                                [this](Ref&) -> std::shared_ptr<HomeServices> { return services; });
        ProviderContainer::setCurrent(container);
        peer.on("PUT", "/auth/update-platform", HttpPeer::json(200, "{}"));
        peer.on("GET", "/auth/user/1",
                HttpPeer::json(200, HomeSamples::text(HomeSamples::user(kUser, "Ada"))));
        peer.on("GET", "/budget/status", HttpPeer::json(200, "[]"));
    }
    // The reply carries wallet 3 whatever the status is, so serveWallets(500) tests that the
    // status decides and not the body.
    void serveWallets(int status = 200, double balance = 900)
    {
        peer.on("GET", "/wallet/user/1",
                HttpPeer::json(status, HomeSamples::text(QJsonArray{HomeSamples::wallet(3, balance)})));
    }
    void serveRows(const QJsonArray& rows)
    {
        peer.on("GET", "/transaction/user/1", HttpPeer::json(200, HomeSamples::text(rows)));
    }
    // Counts by path alone, whatever the HTTP method. Tests use it both to prove that a load
    // happened and that none did.
    int requests(const QString& path) const
    {
        int count = 0;
        for (const HttpPeer::Request& r : peer.requests())
            count += r.path == path ? 1 : 0;
        return count;
    }
    // Creates the lifecycle and waits for its start to end either way. A start without a user id
    // never becomes initialized in that call, so waiting for isInitialized() alone would run into
    // the timeout.
    void start()
    {
        lifecycle = std::make_unique<HomeDataLifecycle>(messages);
        lifecycle->initState();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return lifecycle->isInitialized() || lifecycle->isSessionUnreadable(); }, 5000));
    }
    // Runs the event loop until the condition holds, which lets replies and socket events arrive,
    // and returns false after five seconds. The result has to be asserted by the caller.
    bool settle(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
    QList<qint64> todayIds() const
    {
        QList<qint64> ids;
        for (const Transaction& t : container->read(todayTransactionsProvider).transactions)
            ids << t.id;
        return ids;
    }
    std::shared_ptr<WalletsNotifier> wallets() const { return container->notifier(walletsProvider); }
    std::shared_ptr<TodayTransactionsNotifier> today() const
    {
        return container->notifier(todayTransactionsProvider);
    }

    HttpPeer peer;
    // Installed while the fixture is constructed, so it is ready when SetUp() writes the token and
    // user id into its secure storage.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<ProviderContainer> container;
    std::shared_ptr<RecordingMessages> messages = std::make_shared<RecordingMessages>();
    std::shared_ptr<RecordingHomeServices> services = std::make_shared<RecordingHomeServices>();
    std::unique_ptr<HomeDataLifecycle> lifecycle;
};
} // namespace

TEST_F(HomeLifecycle, AWarmStartLoadsOnlyTheProfileAndOpensBothChannels)
{
    // Wallets and today's rows are filled before start(); that is why neither list is requested
    // below.
    wallets()->setWallets({wallet(3, 800)}, false);
    today()->hydrate({row(5)});
    start();
    // The profile arrives after the start is reported as done, so it is awaited. The request
    // counts that follow are then read at a point where the start's own traffic has had time to
    // show.
    ASSERT_TRUE(settle([&] { return container->read(userProfileProvider).user.has_value(); }));
    EXPECT_EQ(requests("/wallet/user/1"), 0);
    EXPECT_EQ(requests("/transaction/user/1"), 0);
    EXPECT_EQ(requests("/auth/update-platform"), 1);
    EXPECT_EQ(container->read(userProfileProvider).user->firstName, QStringLiteral("Ada"));
    // The downloaded profile is also written to the cache, ready for the next cold start.
    EXPECT_EQ(cachedUserProfile(kUser)->firstName, QStringLiteral("Ada"));
    EXPECT_EQ(TransactionSocketService::instance().userId(), kUser);
    EXPECT_EQ(WalletSocketService::instance().userId(), kUser);

    // The page redraws on every change of the transaction caches, until it goes.
    QSignalSpy redraws(lifecycle.get(), &HomeDataLifecycle::changed);
    emit TransactionApiService::historyChanges().changed();
    EXPECT_EQ(redraws.count(), 1);
    // dispose() drops the connection but keeps the object, so the spy stays valid and its count
    // must remain at 1 after the second emit.
    lifecycle->dispose();
    emit TransactionApiService::historyChanges().changed();
    EXPECT_EQ(redraws.count(), 1);
}

TEST_F(HomeLifecycle, AColdStartLoadsTheWalletsAndTodaysRows)
{
    serveWallets();
    serveRows({HomeSamples::row(11, 13), HomeSamples::row(12, 14)});
    start();
    // Today's rows and the history share a download that is still running, so
    // one or two requests reach the server depending on timing.
    ASSERT_TRUE(settle([&] { return requests("/transaction/user/1") >= 1; }));
    // Row 11 is dated the 13th, so of the two rows served just 12 may appear.
    ASSERT_TRUE(settle([&] { return wallets()->hasData() && todayIds() == QList<qint64>{12}; }));
    EXPECT_EQ(requests("/wallet/user/1"), 1);
    EXPECT_TRUE(messages->texts.isEmpty());
}

TEST_F(HomeLifecycle, WithoutAUserIdTheStartSaysSoAndTheRetryReadsTheSessionAgain)
{
    // The token stays in place, so the missing user id alone makes the session unreadable.
    platform->secureStorage->values.remove(QStringLiteral("user_id"));
    start();
    EXPECT_TRUE(lifecycle->isSessionUnreadable());
    // No language_code is stored here and the text is French; the wallet events test stores "en"
    // to get English notices.
    EXPECT_EQ(messages->texts, QStringList{"Veuillez vous connecter d'abord"});
    EXPECT_TRUE(peer.requests().isEmpty());

    platform->secureStorage->values.insert(QStringLiteral("user_id"), QString::number(kUser));
    serveWallets();
    serveRows({});
    runTask(lifecycle->retryLoad());
    EXPECT_TRUE(lifecycle->isInitialized());
    EXPECT_FALSE(lifecycle->isSessionUnreadable());
    // Today's rows come after the wallets; their download ends before the next retry, which would join it.
    ASSERT_TRUE(settle([&] {
        return wallets()->hasData() && container->read(todayTransactionsProvider).lastUpdated.has_value();
    }));

    // With a user id the retry reloads the wallets, and today's rows after them.
    const int rowsBefore = requests("/transaction/user/1");
    runTask(lifecycle->retryLoad());
    // One request from each retry: the start without a user id sent none.
    EXPECT_EQ(requests("/wallet/user/1"), 2);
    // Compared with a count taken just before the retry, because the earlier load may have sent
    // one or two requests for rows.
    ASSERT_TRUE(settle([&] { return requests("/transaction/user/1") == rowsBefore + 1; }))
        << rowsBefore << " then " << requests("/transaction/user/1");
}

TEST_F(HomeLifecycle, AWalletsFailureIsSaidOnlyWhileWalletsAreShown)
{
    serveWallets(500);
    serveRows({});
    start();
    ASSERT_TRUE(settle([&] { return wallets()->state().error.has_value(); }));
    EXPECT_TRUE(messages->texts.isEmpty()); // no wallet shown: the page shows its error panel

    // With a wallet on screen the error panel is no longer what the user sees, so the next failure
    // has to be told by a message.
    wallets()->setWallets({wallet(3, 800)}, false);
    runTask(lifecycle->loadWallets());
    EXPECT_EQ(wallets()->state().error, QStringLiteral("wallet_load_failed"));
    // A failed reload records the error but keeps the wallets already shown.
    EXPECT_EQ(wallets()->state().wallets.size(), 1);
    EXPECT_EQ(messages->texts.size(), 1);
    EXPECT_FALSE(messages->texts.value(0).isEmpty());

    // Today's rows record their own failure, without a message.
    peer.on("GET", "/transaction/user/1", HttpPeer::json(500, "{}"));
    runTask(lifecycle->loadTodayTransactions());
    EXPECT_EQ(container->read(todayTransactionsProvider).error,
              QStringLiteral("Failed to load user transactions"));
    // Still the one message from the wallets failure.
    EXPECT_EQ(messages->texts.size(), 1);
}

TEST_F(HomeLifecycle, TransactionEventsKeepTodaysListAndReloadTheRest)
{
    wallets()->setWallets({wallet(3, 800)}, false);
    today()->hydrate({row(5)});
    // The served balance, 700, differs from the 800 already listed, so a reload can be recognised
    // by its value.
    serveWallets(200, 700);
    serveRows({HomeSamples::row(5, 14)});
    start();
    TransactionSocketService& channel = TransactionSocketService::instance();

    // A row of yesterday changes nothing in today's list, but the rest reloads.
    emit channel.onTransactionCreated(row(20, 13));
    // Checked straight after the emit, before any reload has been waited for.
    EXPECT_EQ(todayIds(), QList<qint64>{5});
    // The start sent no request for either list because both were filled, so exactly one of each
    // comes from the event.
    ASSERT_TRUE(
        settle([&] { return requests("/wallet/user/1") == 1 && requests("/transaction/user/1") == 1; }));
    EXPECT_EQ(wallets()->state().wallets[0].montant, 700);
    EXPECT_EQ(services->unreadInvalidations, 1);
    ASSERT_TRUE(settle([&] { return requests("/budget/status") >= 1; }));

    // The echo of a submission takes the place of its pending entry.
    // Pending entries are the client's own, with a negative id no server row has.
    Transaction pending = row(7, 14, 300);
    pending.id = -7;
    // The pending entry and the echo below share day 14 and the amount 300 but not the id: -7
    // against 21. The match therefore cannot rest on the id.
    today()->addTransaction(pending);
    emit channel.onTransactionCreated(row(21, 14, 300));
    // Row 5 and row 21 remain. Three entries would mean the echo was added beside the pending one,
    // showing the same expense twice.
    EXPECT_EQ(todayIds().size(), 2);
    EXPECT_EQ(todayIds().count(21), 1);
    EXPECT_FALSE(todayIds().contains(-7));

    // An update moving a row to another day takes it out; one into today adds nothing at once.
    emit channel.onTransactionUpdated(row(21, 12, 300));
    // Row 21 was listed under the 14th and the update dates it the 12th, so it leaves within the
    // emit.
    EXPECT_FALSE(todayIds().contains(21));
    emit channel.onTransactionUpdated(row(30, 14));
    EXPECT_FALSE(todayIds().contains(30));

    // A deletion of a pending entry removes it from the list and the caches.
    today()->addTransaction(pending);
    // The same entry is put in the recent cache as well, since a deletion that cleared just the
    // visible list would let it come back from there.
    TransactionApiService::upsertRecentTransaction(kUser, pending);
    emit channel.onTransactionDeleted(-7);
    EXPECT_FALSE(todayIds().contains(-7));
    // value_or() makes a missing cache count as an empty list, which also satisfies the check.
    for (const Transaction& t :
         TransactionApiService::recentUserTransactions(kUser).value_or(QList<Transaction>{}))
        EXPECT_NE(t.id, -7);
}

TEST_F(HomeLifecycle, WalletEventsChangeTheListAndShowTheirNotices)
{
    // Stored before start() because the notices compared below are the English texts.
    platform->preferences->values.insert(QStringLiteral("language_code"), QStringLiteral("en"));
    wallets()->setWallets({wallet(3, 800)}, false);
    today()->hydrate({row(5)});
    start();
    WalletSocketService& channel = WalletSocketService::instance();

    // This client's own creation is already listed: one copy, the notice all the same.
    emit channel.onWalletCreated(wallet(3, 800));
    EXPECT_EQ(wallets()->state().wallets.size(), 1);
    emit channel.onWalletCreated(wallet(4, 10));
    // A wallet not yet listed goes to the front, ahead of wallet 3.
    EXPECT_EQ(wallets()->state().wallets.first().id, 4);
    EXPECT_EQ(services->notices,
              (QStringList{"Wallet Created|Your wallet \"W3\" has been created successfully!",
                           "Wallet Created|Your wallet \"W4\" has been created successfully!"}));

    emit channel.onWalletUpdated(wallet(4, 25));
    // The update replaces wallet 4 where it stands: it stays first and its balance goes from 10 to
    // 25.
    EXPECT_EQ(wallets()->state().wallets.first().montant, 25);

    services->notices.clear();
    // The event carries an id and no name. Wallet 99 is not listed, so there is no name to put in
    // a notice and none is shown.
    emit channel.onWalletDeleted(99);
    EXPECT_TRUE(services->notices.isEmpty());
    emit channel.onWalletDeleted(4);
    EXPECT_EQ(wallets()->state().wallets.size(), 1);
    // The name W4 has to be taken from the list before the wallet is removed from it.
    EXPECT_EQ(services->notices, QStringList{"Wallet Deleted|Your wallet \"W4\" has been deleted!"});
}

TEST_F(HomeLifecycle, AfterTheSessionEndsNothingOfItLandsAndTheNextStartRunsAfresh)
{
    wallets()->setWallets({wallet(3, 800)}, false);
    today()->hydrate({row(5)});
    HttpPeer::Reply slow = HttpPeer::json(200, HomeSamples::text(QJsonArray{HomeSamples::wallet(3, 1)}));
    // Long enough for the session to end while the reply is still on its way.
    slow.delayMs = 400;
    peer.on("GET", "/wallet/user/1", slow);
    start();
    // Started without waiting: runTask() would return only after the reply, and the session could
    // then not end in the middle of the load.
    startDetached(lifecycle->loadWallets(false));
    // Makes sure the request has reached the peer, so the load is truly under way when the session
    // ends.
    ASSERT_TRUE(settle([&] { return requests("/wallet/user/1") == 1; }));

    SessionResets::run();
    EXPECT_FALSE(TransactionSocketService::instance().userId());
    EXPECT_FALSE(WalletSocketService::instance().userId());
    // The signals are emitted directly on the singletons, so this tests that the lifecycle ignores
    // them and not merely that the channels are closed.
    emit TransactionSocketService::instance().onTransactionCreated(row(40));
    emit WalletSocketService::instance().onWalletCreated(wallet(8, 1));
    // Absence cannot be awaited with a condition, so this is a fixed wait. At 700 ms it outlasts
    // the 400 ms delay, and the late reply has had its chance to land.
    QTest::qWait(700);
    EXPECT_FALSE(wallets()->hasData());
    EXPECT_TRUE(todayIds().isEmpty());
    EXPECT_FALSE(container->read(userProfileProvider).user);

    // The next user's start is not blocked by the previous one.
    platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("1"));
    // Replaces the slow route, so the new load gets its reply at once.
    serveWallets();
    serveRows({});
    // The same lifecycle object is started again, which shows that the ended session left no flag
    // behind that would make init() return early.
    runTask(lifecycle->init());
    EXPECT_TRUE(lifecycle->isInitialized());
    ASSERT_TRUE(settle([&] { return wallets()->hasData(); }));
    EXPECT_EQ(TransactionSocketService::instance().userId(), kUser);
}

TEST_F(HomeLifecycle, AgainstTheServerChannelEventsReachTodaysListUntilSignOut)
{
    const StandInServer& server = StandInServer::shared();
    // The server is shared between tests, so its data is cleared before a token is issued and rows
    // are counted.
    server.reset();
    const QString token = server.tokenFor(kUser);
    // Second setup for this fixture: it swaps the peer's address and token for the server's and
    // starts over with an empty container.
    setUpAgainst(server.baseUrl(), token);
    start();
    const SocketRooms rooms(server, QStringLiteral("/transaction"));
    // The client has to be in its room before the row is created, or the announcement would reach
    // nobody and the list would stay empty.
    ASSERT_TRUE(settle([&] { return rooms.roomMembers(kUser) > 0; }));

    // Recorded elsewhere (another device): the server announces it to the room.
    const QJsonObject created = server
                                    .call("POST", QStringLiteral("/transaction"),
                                          {{"userId", kUser},
                                           {"typeId", 1},
                                           {"montant", 2500},
                                           {"dateTransaction", "2026-03-14T06:30:00.000Z"},
                                           {"walletId", 1}},
                                          token)
                                    .json()
                                    .object();
    const qint64 id = created.value("id").toInteger();
    // toInteger() gives 0 when the reply has no id, so a failed creation stops the test here
    // instead of in the wait below.
    ASSERT_GT(id, 0);
    // The row was posted directly to the server and not through the client, so it can reach
    // today's list only by way of the server.
    ASSERT_TRUE(settle([&] { return todayIds() == QList<qint64>{id}; }));
    server.call("DELETE", QStringLiteral("/transaction/%1").arg(id), {}, token);
    ASSERT_TRUE(settle([&] { return todayIds().isEmpty(); }));

    SessionResets::run();
    // Leaving the room takes a round trip to the server, so it is awaited before the next event is
    // sent.
    ASSERT_TRUE(settle([&] { return rooms.roomMembers(kUser) == 0; }));
    rooms.emitToRoom(kUser, QStringLiteral("transactionCreated"), HomeSamples::row(502));
    // A fixed wait again, giving a wrongly delivered event time to arrive before the list is
    // checked.
    QTest::qWait(300);
    EXPECT_TRUE(todayIds().isEmpty());
}
