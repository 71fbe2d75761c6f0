#include "core/network/http_client.h"
#include "core/services/session_resets.h"
#include "core/utils/app_exception.h"
#include "features/wallets/services/wallet_service.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/stand_in_server.h"
#include "support/task_failure.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Two wallets that differ on purpose: the amount of wallet 3 is a string and that of wallet 4 a
// number, and wallet 4 is a rewards wallet, so a filtered reading yields just id 3.
const QByteArray kWallets =
    R"([{"id":3,"type":1,"name":"Cash","dateCreation":"2025-01-01T00:00:00Z","userId":1,"devise":"MGA",)"
    R"("montant":"1500.5","status":"active"},)"
    R"({"id":4,"type":1,"name":"Points","dateCreation":"2025-01-01T00:00:00Z","userId":1,"devise":"MGA",)"
    R"("montant":0,"status":"active","isRewardsWallet":true}])";
const QByteArray kWallet =
    R"({"id":9,"type":2,"name":"Card","dateCreation":"2025-01-01T00:00:00Z","userId":1,"devise":"EUR",)"
    R"("montant":10,"status":"active","isEpargne":false})";
const QByteArray kCategories =
    R"([{"id":1,"value":{"fr":"Espèces","en":"Cash"},"status":"active","icon":"cash"}])";

// Gives a readable text when the call did not fail, so that a missing failure shows up as a
// message mismatch instead of dereferencing an empty optional.
QString messageOf(const std::optional<AppException>& error)
{
    return error ? error->message() : QStringLiteral("<no failure>");
}

// Keeps the order of the list, so comparing two results checks the order of the wallets as well as
// which ones are present.
QList<qint64> ids(const QList<Wallet>& wallets)
{
    QList<qint64> list;
    for (const Wallet& wallet : wallets)
        list.append(wallet.id);
    return list;
}

// Stores an access token but no user id. The types test relies on that absence for its first
// request.
class WalletServiceTest : public testing::Test {
  protected:
    void SetUp() override
    {
        pointAt(peer.baseUrl());
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
    }
    // Returns the stored text unparsed; an absent entry reads as an empty string.
    QString cache() const
    {
        return platform->preferences->values.value(QStringLiteral("wallets_cache_1")).toString();
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer peer;
};
} // namespace

TEST_F(WalletServiceTest, LeavesOutRewardsWalletsAndCachesTheAnswerAsSent)
{
    peer.on("GET", "/wallet/user/1", HttpPeer::json(200, kWallets));
    const QList<Wallet> wallets = runTask(WalletService().getUserWallets(1));
    ASSERT_EQ(ids(wallets), QList<qint64>{3});
    EXPECT_EQ(wallets.first().montant, 1500.5);
    EXPECT_EQ(peer.lastRequest().header("Authorization"), "Bearer tok");
    // The cache keeps the answer as sent, rewards wallet included. Filtering happens again on
    // reading, which is why the next line still yields id 3 alone.
    EXPECT_EQ(cache(), QString::fromUtf8(kWallets));
    EXPECT_EQ(ids(*WalletService::cachedUserWallets(1)), QList<qint64>{3});
}

// A list is accepted with status 200 and an array body; even a 201 carrying a valid list fails. An
// array whose elements are all unreadable is also a failure, not an empty list, so it cannot pass
// for a user without wallets. In the last case, id "3" is refused as a string although an amount
// may be one.
TEST_F(WalletServiceTest, AListThatDoesNotReadFailsWithItsCauseAndKeepsThePreviousCache)
{
    struct Case {
        int status;
        QByteArray body;
        const char* message;
    };
    const Case cases[] = {
        {201, kWallets, "Error loading wallets: Exception: Failed to load wallets"},
        {200, R"({"id":3})", "Error loading wallets: Exception: Failed to load wallets"},
        {404, "{}", "Error loading wallets: Bad response: status 404"},
        // A list of which no wallet reads: elements that are none, a field that changed type, a bad date.
        {200, "[null,1]", "Error loading wallets: none of the 2 elements of a list of Wallet could be read"},
        {200,
         R"([{"id":"3","type":1,"name":"Cash","dateCreation":"2025-01-01T00:00:00Z","userId":1,"devise":"MGA",)"
         R"("montant":1,"status":"active"},{"id":4,"type":1,"name":"Card","dateCreation":"hier","userId":1,)"
         R"("devise":"MGA","montant":1,"status":"active"}])",
         "Error loading wallets: none of the 2 elements of a list of Wallet could be read"},
    };
    // Filled once before the loop, so each case also proves that the failures before it left the
    // stored list untouched.
    platform->preferences->values.insert(QStringLiteral("wallets_cache_1"), QString::fromUtf8(kWallets));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        peer.on("GET", "/wallet/user/1", HttpPeer::json(c.status, c.body));
        EXPECT_EQ(messageOf(failureOf<AppException>(WalletService().getUserWallets(1))), c.message);
        EXPECT_EQ(cache(), QString::fromUtf8(kWallets));
    }
}

// One wallet that does not read is left out; the others load, from the server and from the cache.
TEST_F(WalletServiceTest, AnOddWalletIsLeftOutAndTheOthersLoad)
{
    // Four elements, one of them usable: wallet 3 has an amount that is not a number, 7 is not an
    // object, and the object with id 5 lacks the other fields. Wallet 6 stays because a blank
    // currency falls back to MGA instead of making the wallet unreadable.
    const QByteArray odd =
        R"([{"id":3,"type":1,"name":"Cash","dateCreation":"2025-01-01T00:00:00Z","userId":1,"devise":"MGA",)"
        R"("montant":"12abc","status":"active"},7,{"id":5},)"
        R"({"id":6,"type":1,"name":"Card","dateCreation":"2025-01-01T00:00:00Z","userId":1,"devise":" ",)"
        R"("montant":10,"status":"active"}])";
    peer.on("GET", "/wallet/user/1", HttpPeer::json(200, odd));
    const QList<Wallet> wallets = runTask(WalletService().getUserWallets(1));
    ASSERT_EQ(ids(wallets), QList<qint64>{6});
    EXPECT_EQ(wallets.first().devise, "MGA");
    EXPECT_EQ(ids(*WalletService::cachedUserWallets(1)), QList<qint64>{6});
}

// A missing entry, text that is not JSON and JSON that is not an array all give an empty optional,
// which callers can tell apart from a list without wallets.
TEST_F(WalletServiceTest, TheCacheAnswersNothingWhenItHoldsNoList)
{
    EXPECT_FALSE(WalletService::cachedUserWallets(1));
    for (const char* stored : {"not json", R"({"id":3})"}) {
        SCOPED_TRACE(stored);
        platform->preferences->values.insert(QStringLiteral("wallets_cache_1"), QString::fromUtf8(stored));
        EXPECT_FALSE(WalletService::cachedUserWallets(1));
    }
}

TEST_F(WalletServiceTest, AListArrivingAfterTheSessionEndedIsReturnedButNotCached)
{
    HttpPeer::Reply slow = HttpPeer::json(200, kWallets);
    slow.delayMs = 300;
    peer.on("GET", "/wallet/user/1", slow);
    // The reset fires at 100 ms, while the answer is held back until 300 ms, so the session ends
    // with the request under way. The caller still gets its list, but storing it would bring back
    // data of the ended session.
    QTimer::singleShot(100, [] { SessionResets::run(); });
    EXPECT_EQ(runTask(WalletService().getUserWallets(1)).size(), 1);
    EXPECT_FALSE(platform->preferences->contains(QStringLiteral("wallets_cache_1")));
}

TEST_F(WalletServiceTest, EveryCallGivesUpAfterThreeSecondsWithoutAnAnswer)
{
    HttpPeer::Reply silent = HttpPeer::json(200, kWallets);
    silent.delayMs = 6000; // well past the 3 s, even on a loaded machine
    peer.on("GET", "/wallet/user/1", silent);
    // Compares just the start of the message, as more text may follow it. The connection limit is
    // a separate setting and is read from the client's options instead of being waited for.
    EXPECT_TRUE(messageOf(failureOf<AppException>(WalletService().getUserWallets(1)))
                    .startsWith("Error loading wallets: Receive timed out"));
    EXPECT_EQ(WalletService().client().options().connectTimeout, std::chrono::seconds(5));
}

TEST_F(WalletServiceTest, CreateAndUpdateSendTheirKeysInOrderAndTakeAny2xx)
{
    peer.on("POST", "/wallet", HttpPeer::json(200, kWallet));
    const Wallet created = runTask(WalletService().createWallet(2, "Card", 1, "EUR", 1500, true));
    EXPECT_EQ(created.id, 9);
    // Compared as raw text, so a change in key order or number format fails too: 1500 goes out
    // without decimals. The caller passes no status; the service adds "active" itself.
    EXPECT_EQ(peer.lastRequest().body, R"({"type":2,"name":"Card","userId":1,"devise":"EUR","montant":1500,)"
                                       R"("status":"active","isEpargne":true})");

    peer.on("PATCH", "/wallet/9", HttpPeer::json(202, kWallet));
    EXPECT_EQ(runTask(WalletService().updateWallet(9, "Card", 2, 1)).name, "Card");
    EXPECT_EQ(peer.lastRequest().body, R"({"userId":1,"name":"Card","type":2})");

    peer.on("PATCH", "/wallet/home-preferences", HttpPeer::json(200, kWallets));
    // A home order of 0 is a real position and is sent, whereas an absent one leaves the key out
    // of the body altogether.
    const QList<WalletHomePreference> preferences{{3, 0, true}, {4, std::nullopt, false}};
    // The answer goes through the same filter as the wallet list, so rewards wallet 4 is dropped.
    EXPECT_EQ(ids(runTask(WalletService().updateWalletHomePreferences(preferences, 1))), QList<qint64>{3});
    EXPECT_EQ(peer.lastRequest().body, R"({"userId":1,"preferences":[{"walletId":3,"homeOrder":0,)"
                                       R"("isHiddenHome":true},{"walletId":4,"isHiddenHome":false}]})");
    // No list was loaded in this test, and none of these writes creates a cache entry from its own
    // answer.
    EXPECT_FALSE(platform->preferences->contains(QStringLiteral("wallets_cache_1")));
}

TEST_F(WalletServiceTest, RefusalsCarryTheServersMessageElseTheClientsOwn)
{
    struct Case {
        int status;
        QByteArray body;
        const char* message;
    };
    // The order in which a message is looked for: the first entry of a message array, then a
    // message string, then "error" when the message is empty, and last the client's own text with
    // the status when the body is not JSON.
    const Case cases[] = {
        {422, R"({"message":["name too long","type unknown"]})", "name too long"},
        {400, R"({"message":"Bad name"})", "Bad name"},
        {400, R"({"message":"","error":"Bad Request"})", "Bad Request"},
        {500, "oops", "Bad response: status 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        peer.on("POST", "/wallet", HttpPeer::json(c.status, c.body));
        EXPECT_EQ(
            messageOf(failureOf<AppException>(WalletService().createWallet(1, "x", 1, "MGA", 0, false))),
            c.message);
        peer.on("POST", "/wallet/categories/custom", HttpPeer::json(c.status, c.body));
        EXPECT_EQ(messageOf(failureOf<AppException>(WalletService().createCustomCategory("x", 1))),
                  c.message);
    }
    // A success status with an incomplete wallet is still a failure. This one carries the "Error
    // creating wallet" prefix, which the refusals above do not.
    peer.on("POST", "/wallet", HttpPeer::json(201, R"({"id":9})"));
    EXPECT_EQ(messageOf(failureOf<AppException>(WalletService().createWallet(1, "x", 1, "MGA", 0, false))),
              "Error creating wallet: Wallet: type is missing");
}

TEST_F(WalletServiceTest, ADeletionAnsweredWithoutBodyIsSuccess)
{
    peer.on("DELETE", "/wallet/9", HttpPeer::json(204, {}));
    EXPECT_NO_THROW(runTask(WalletService().deleteWallet(9, 1)));
    EXPECT_EQ(peer.lastRequest().query.value("userId"), "1");

    peer.on("DELETE", "/wallet/9", HttpPeer::json(400, R"({"message":"has transactions"})"));
    // Unlike creation, deletion reports the status and not the server's "has transactions".
    EXPECT_EQ(messageOf(failureOf<AppException>(WalletService().deleteWallet(9, 1))),
              "Error deleting wallet: Bad response: status 400");
}

TEST_F(WalletServiceTest, TypesFallBackToTheFullListWithoutReportingTheUsersList)
{
    peer.on("GET", "/wallet/categories/all", HttpPeer::json(200, kCategories));
    EXPECT_EQ(runTask(WalletService().getCategories()).first().icon, "cash");
    EXPECT_EQ(peer.requests().size(), 1); // no stored user id: the full list only

    platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("1"));
    // Both a refused user list and a body that is not an array lead to the full list, hence two
    // requests each time and no failure seen by the caller.
    for (const HttpPeer::Reply& userList : {HttpPeer::json(500, "{}"), HttpPeer::json(200, R"({"id":1})")}) {
        peer.clearRequests();
        peer.on("GET", "/wallet/categories/user/1", userList);
        EXPECT_EQ(runTask(WalletService().getCategories()).size(), 1);
        EXPECT_EQ(peer.requests().size(), 2);
    }
    // A type of the user's list that does not read is left out.
    peer.clearRequests();
    // Dropping the opening bracket of kCategories joins its entry to an unreadable one, giving a
    // valid array of two. One readable type is enough to avoid the fallback, so a single request
    // is made.
    peer.on("GET", "/wallet/categories/user/1", HttpPeer::json(200, R"([{"id":1},)" + kCategories.mid(1)));
    EXPECT_EQ(runTask(WalletService().getCategories()).size(), 1);
    EXPECT_EQ(peer.requests().size(), 1);
    peer.on("GET", "/wallet/categories/user/1", HttpPeer::json(500, "{}"));
    peer.on("GET", "/wallet/categories/all", HttpPeer::json(201, kCategories));
    // When both lists fail, the failure comes from the full list: its 201 is refused even though
    // the body is valid, and the 500 of the user's list goes unmentioned.
    EXPECT_EQ(messageOf(failureOf<AppException>(WalletService().getCategories())),
              "Error loading categories: Exception: Failed to load categories");

    peer.on("POST", "/wallet/categories/custom",
            HttpPeer::json(201, R"({"id":7,"value":{"fr":"Coffre"},"status":"pending","icon":null})"));
    EXPECT_EQ(runTask(WalletService().createCustomCategory("  Coffre \n", 1)).status, "pending");
    // The spaces and the line break around the name are trimmed before sending. The null icon in
    // the answer does not prevent the type from being read.
    EXPECT_EQ(peer.lastRequest().body, R"({"userId":1,"name":"Coffre"})");
}

namespace {
// Resets the shared server before each test and signs in as user 1, so tests may create and delete
// wallets without affecting one another.
class WalletServiceAgainstServer : public testing::Test {
  protected:
    void SetUp() override
    {
        server.reset();
        pointAt(server.baseUrl());
        service = std::make_unique<WalletService>();
        signIn(1);
    }
    // Replaces token and stored user id together, so the session stays consistent when a test
    // changes user.
    void signIn(int userId) { storeSession(server.tokenFor(userId), QString::number(userId)); }

    const StandInServer& server = StandInServer::shared();
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::unique_ptr<WalletService> service; // made once API_URL points at the server
};
} // namespace

TEST_F(WalletServiceAgainstServer, CreateRenameReorderAndDeleteTheUsersWallets)
{
    // Kept to the end of the test, where the list must match it again in ids and order.
    const QList<Wallet> before = runTask(service->getUserWallets(1));
    EXPECT_FALSE(before.isEmpty());
    EXPECT_TRUE(
        std::none_of(before.begin(), before.end(), [](const Wallet& w) { return w.isRewardsWallet; }));
    EXPECT_FALSE(runTask(service->getDevises()).isEmpty());

    const WalletCategory custom = runTask(service->createCustomCategory(QStringLiteral(" Coffre "), 1));
    EXPECT_EQ(custom.displayName("fr"), "Coffre");
    const QList<WalletCategory> types = runTask(service->getCategories());
    EXPECT_TRUE(std::any_of(types.begin(), types.end(), [&](const auto& t) { return t.id == custom.id; }));

    const Wallet created = runTask(service->createWallet(custom.id, "Coffre", 1, "EUR", 250.5, true));
    EXPECT_EQ(created.montant, 250.5);
    EXPECT_TRUE(created.isEpargne);
    EXPECT_EQ(created.currencySign(), "EUR");
    // The update also moves the wallet from the custom type to type 1, though the new name is what
    // gets checked.
    EXPECT_EQ(runTask(service->updateWallet(created.id, "Coffre-fort", 1, 1)).name, "Coffre-fort");

    const QList<Wallet> reordered =
        runTask(service->updateWalletHomePreferences({{created.id, std::nullopt, true}}, 1));
    const auto hidden =
        std::find_if(reordered.begin(), reordered.end(), [&](const Wallet& w) { return w.id == created.id; });
    // Must stop the test when the wallet is absent, since the next line dereferences the iterator.
    ASSERT_NE(hidden, reordered.end());
    EXPECT_TRUE(hidden->isHiddenHome);

    // Makes the server answer a successful deletion of this wallet with 204, so the bodyless path
    // is also exercised against it.
    server.script({{"method", "DELETE"},
                   {"path", QStringLiteral("/wallet/%1").arg(created.id)},
                   {"successStatus", 204}});
    EXPECT_NO_THROW(runTask(service->deleteWallet(created.id, 1)));
    EXPECT_EQ(ids(runTask(service->getUserWallets(1))), ids(before));
}

// User 2 tries each operation on what belongs to user 1. Asking with the other user's id is
// forbidden, while using user 2's own id on a foreign wallet is answered as if the wallet did not
// exist. Listing and deletion report the status; creation and update pass on the server's words.
TEST_F(WalletServiceAgainstServer, AnotherUsersIdsAndWalletsStayOutOfReach)
{
    const qint64 mine = runTask(service->getUserWallets(1)).first().id;
    signIn(2);
    EXPECT_EQ(messageOf(failureOf<AppException>(service->getUserWallets(1))),
              "Error loading wallets: Bad response: status 403");
    EXPECT_EQ(messageOf(failureOf<AppException>(service->createWallet(1, "x", 1, "MGA", 0, false))),
              "Forbidden");
    EXPECT_EQ(messageOf(failureOf<AppException>(service->updateWallet(mine, "x", 1, 2))), "Wallet not found");
    EXPECT_EQ(messageOf(failureOf<AppException>(service->deleteWallet(mine, 2))),
              "Error deleting wallet: Bad response: status 404");
    signIn(1);
    // Read again as the owner, to show that the refused update and deletion did not remove the
    // wallet.
    EXPECT_EQ(runTask(service->getUserWallets(1)).first().id, mine);
}

TEST_F(WalletServiceAgainstServer, ACreatedWalletIsInTheCacheAtOnceAndADeletedOneLeavesIt)
{
    // Without a list loaded before, nothing is made up.
    runTask(service->createWallet(1, "Poche", 1, "MGA", 10, false));
    // A cache holding just the new wallet would pass for the complete list, although the user has
    // others on the server.
    EXPECT_FALSE(WalletService::cachedUserWallets(1));

    const QList<Wallet> loaded = runTask(service->getUserWallets(1));
    const Wallet created = runTask(service->createWallet(1, "Tirelire", 1, "MGA", 500, true));
    std::optional<QList<Wallet>> cached = WalletService::cachedUserWallets(1);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->size(), loaded.size() + 1);
    // The new wallet is put at the front of the stored list, without a further request for the
    // list in between.
    EXPECT_EQ(cached->first().id, created.id);
    EXPECT_EQ(cached->first().name, "Tirelire");

    runTask(service->deleteWallet(created.id, 1));
    cached = WalletService::cachedUserWallets(1);
    ASSERT_TRUE(cached);
    // Deletion takes out that one wallet and leaves the others in their loaded order.
    EXPECT_EQ(ids(*cached), ids(loaded));
}
