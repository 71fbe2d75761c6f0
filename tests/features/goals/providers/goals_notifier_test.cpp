/*
 * Tests the goals notifier through a real provider container, with an HTTP peer in place of the
 * server and doubles for storage and clock. The fixture signs a user in and records the goal names
 * of each new state, so a test can check what was shown on the way and not only the end result.
 * Tests set the peer's replies, run the notifier's tasks and then compare state, cache and request
 * counts. Freshness is judged by the test clock, which moves only by advance(), while delays and
 * the balance debounce take real time.
 */
#include "core/services/auth_storage_service.h"
#include "core/services/session_resets.h"
#include "features/goals/providers/goals_providers.h"
#include "features/goals/services/goal_api_exception.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/task_failure.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// Each goal gets the same allocation of 10 on wallet 3, which gives reservedByWallet() something
// to report. Names go in unescaped, so a quote or a backslash in one would break the JSON.
QByteArray goalsJson(std::initializer_list<std::pair<int, const char*>> goals)
{
    QByteArray json = "[";
    for (const auto& [id, name] : goals) {
        if (json.size() > 1)
            json += ",";
        json += QStringLiteral(R"({"id": %1, "name": "%2", "allocations": [{"walletId": 3, "amount": 10}]})")
                    .arg(id)
                    .arg(QString::fromUtf8(name))
                    .toUtf8();
    }
    return json + "]";
}

QStringList names(const QList<Goal>& goals)
{
    QStringList result;
    for (const Goal& goal : goals)
        result.append(goal.name);
    return result;
}

void settle(std::chrono::milliseconds time)
{
    // The time is a parameter because a coroutine copies its parameters into its frame, whereas a
    // capture lives only as long as the lambda object. The wait is real time and leaves the test
    // clock where it is.
    runTask([](std::chrono::milliseconds t) -> QCoro::Task<void> { co_await QCoro::sleepFor(t); }(time));
}

Wallet wallet(qint64 id, const QString& name, double balance)
{
    Wallet w;
    w.id = id;
    w.name = name;
    w.montant = balance;
    return w;
}

class GoalsNotifierTest : public testing::Test {
  protected:
    void SetUp() override
    {
        pointAt(peer.baseUrl());
        signIn(5);
        // A new container for each test, made after the address and the user are set, so that no
        // notifier starts out with those of the test before.
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        // The subscription also gives the provider a listener for the whole test. The callback
        // writes to the fixture through `this`.
        keep = ProviderContainer::current().listen(
            goalsProvider,
            [this](const GoalsState&, const GoalsState& next) { history.append(names(next.goals)); });
    }
    void TearDown() override
    {
        // Ended before the container is replaced, so that no late state is written to a fixture
        // that is going away.
        keep.reset();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    }

    void signIn(qint64 userId)
    {
        // Writes straight to the storage double. A second call therefore changes the user without
        // a sign-out or a session reset, which leaves it to the notifier to notice the change.
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
        platform->secureStorage->values.insert(QStringLiteral("user_id"), QString::number(userId));
    }
    std::shared_ptr<GoalsNotifier> goals() { return ProviderContainer::current().notifier(goalsProvider); }
    GoalsState state() { return ProviderContainer::current().read(goalsProvider); }
    int requestsTo(const QString& path) const
    {
        int count = 0;
        // The path has to match whole, so a request for /goals/1/plan does not count as one for
        // /goals. The condition adds 0 or 1.
        for (const HttpPeer::Request& request : peer.requests())
            count += request.method == "GET" && request.path == path;
        return count;
    }
    void setWallets(QList<Wallet> wallets)
    {
        ProviderContainer::current().notifier(walletsProvider)->setWallets(std::move(wallets));
    }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer peer;
    Subscription keep;
    QList<QStringList> history;
};
} // namespace

TEST_F(GoalsNotifierTest, OpensFromTheCacheThenTheServer)
{
    // The cache key ends in the user's id, the 5 that SetUp signs in.
    platform->preferences->values.insert(QStringLiteral("goals_cache_5"),
                                         QString::fromUtf8(goalsJson({{1, "Cached"}})));
    HttpPeer::Reply reply = HttpPeer::json(200, goalsJson({{1, "Fresh"}, {2, "New"}}));
    // The delay leaves time for the cached list to become a state of its own before the answer
    // replaces it.
    reply.delayMs = 100;
    peer.on("GET", "/goals", reply);
    runTask(goals()->ensureLoaded());
    EXPECT_TRUE(history.contains(QStringList{"Cached"}));
    EXPECT_EQ(names(state().goals), (QStringList{"Fresh", "New"}));
    EXPECT_TRUE(state().hasLoaded);
    EXPECT_FALSE(state().isRefreshing);
    EXPECT_EQ(state().lastFetched, platform->clock->current);
}

TEST_F(GoalsNotifierTest, EnsureLoadedFetchesOnlyWhenTheListIsOlderThanItsMaxAge)
{
    peer.on("GET", "/goals", HttpPeer::json(200, goalsJson({{1, "Voyage"}})));
    runTask(goals()->ensureLoaded());
    // At 60 s the list is still fresh. A max age of 0 makes it too old at once, and 121 s after
    // that second fetch it is too old by default, so the default limit lies between these two
    // ages.
    platform->clock->advance(60'000);
    runTask(goals()->ensureLoaded());
    EXPECT_EQ(requestsTo("/goals"), 1);
    runTask(goals()->ensureLoaded(0ms));
    EXPECT_EQ(requestsTo("/goals"), 2);
    platform->clock->advance(121'000);
    runTask(goals()->ensureLoaded());
    EXPECT_EQ(requestsTo("/goals"), 3);
}

TEST_F(GoalsNotifierTest, AFailedRefreshKeepsTheGoalsRecordsTheErrorAndIsRetried)
{
    // The replies are used up in this order, one for each request below: a server error, a good
    // list, a body of the wrong shape, another good list.
    peer.on("GET", "/goals",
            {HttpPeer::json(500, "{}"), HttpPeer::json(200, goalsJson({{1, "Voyage"}})),
             HttpPeer::json(200, "{}"), HttpPeer::json(200, goalsJson({{2, "Moto"}}))});
    runTask(goals()->ensureLoaded()); // never fails
    // hasLoaded says that a first attempt has ended, not that it worked. lastFetched stays unset
    // after a failure, which is why the next ensureLoaded() does not wait for the max age.
    EXPECT_TRUE(state().hasLoaded);
    EXPECT_TRUE(state().error);
    EXPECT_FALSE(state().lastFetched);
    runTask(goals()->ensureLoaded()); // not fetched yet: fetches again at once
    EXPECT_EQ(names(state().goals), QStringList{"Voyage"});
    EXPECT_FALSE(state().error);

    runTask(goals()->refresh()); // a body that is not a list
    EXPECT_TRUE(state().error);
    EXPECT_EQ(names(state().goals), QStringList{"Voyage"});
    // The unreadable body has not replaced the cached list either.
    EXPECT_EQ(names(GoalApiService::cachedGoals(5).value()), QStringList{"Voyage"});
    runTask(goals()->refresh());
    EXPECT_EQ(names(state().goals), QStringList{"Moto"});
    EXPECT_FALSE(state().error);
}

TEST_F(GoalsNotifierTest, CallsDuringAFetchShareIt)
{
    HttpPeer::Reply slow = HttpPeer::json(200, goalsJson({{1, "Voyage"}}));
    slow.delayMs = 200;
    peer.on("GET", "/goals", slow);
    const auto notifier = goals();
    // QCoro tasks run at once up to their first wait, so all three calls are under way before the
    // first is awaited. The reply is held for 200 ms, so the second and third find a fetch in
    // progress and join it, even refresh() and a max age of 0.
    runTask([](std::shared_ptr<GoalsNotifier> n) -> QCoro::Task<void> {
        auto first = n->ensureLoaded();
        auto second = n->refresh();
        auto third = n->ensureLoaded(0ms);
        co_await std::move(first);
        co_await std::move(second);
        co_await std::move(third);
    }(notifier));
    EXPECT_EQ(requestsTo("/goals"), 1);
    EXPECT_EQ(names(state().goals), QStringList{"Voyage"});
}

TEST_F(GoalsNotifierTest, AnotherUserNeverSeesThePreviousUsersGoals)
{
    peer.on("GET", "/goals",
            {HttpPeer::json(200, goalsJson({{1, "A's goal"}})),
             HttpPeer::json(200, goalsJson({{2, "B's goal"}}))});
    runTask(goals()->ensureLoaded());
    platform->preferences->values.insert(QStringLiteral("goals_cache_6"),
                                         QString::fromUtf8(goalsJson({{3, "B cached"}})));
    signIn(6);
    // From here on the history holds only what is shown after the change of user. It has to begin
    // with an empty list, before user 6's cache and then the answer come in.
    history.clear();
    runTask(goals()->ensureLoaded());
    ASSERT_FALSE(history.isEmpty());
    EXPECT_EQ(history.first(), QStringList{}); // emptied first
    for (const QStringList& shown : history)
        EXPECT_FALSE(shown.contains("A's goal"));
    EXPECT_TRUE(history.contains(QStringList{"B cached"}));
    EXPECT_EQ(names(state().goals), QStringList{"B's goal"});
}

TEST_F(GoalsNotifierTest, WithoutAUserNothingLoads)
{
    platform->secureStorage->values.remove(QStringLiteral("user_id"));
    // Both the call that checks the age and the forced one end quietly without a user: no request,
    // no error thrown, and the list does not count as loaded.
    runTask(goals()->ensureLoaded());
    runTask(goals()->refresh());
    EXPECT_TRUE(peer.requests().isEmpty());
    EXPECT_FALSE(state().hasLoaded);
}

TEST_F(GoalsNotifierTest, TheSessionEndResetsTheGoalsAndDropsWhatWasInFlight)
{
    peer.on("GET", "/goals", HttpPeer::json(200, goalsJson({{1, "Voyage"}})));
    runTask(goals()->ensureLoaded());
    // The 10 is the allocation that goalsJson() gives each goal.
    ASSERT_EQ(state().reservedByWallet().value(3), 10);

    HttpPeer::Reply slow = HttpPeer::json(200, goalsJson({{1, "Voyage"}, {2, "Late"}}));
    slow.delayMs = 200;
    peer.on("GET", "/goals", slow);
    // The task has already sent its request when the session ends on the next line, so its answer
    // arrives for a session that is over.
    auto pending = goals()->refresh();
    SessionResets::run();
    EXPECT_TRUE(state().goals.isEmpty());
    EXPECT_FALSE(state().hasLoaded);
    EXPECT_TRUE(state().reservedByWallet().isEmpty());
    // The task still has to finish after the reset, but its answer may change neither the list nor
    // the cache, which keeps the one goal of the first load.
    runTask(std::move(pending));
    EXPECT_TRUE(state().goals.isEmpty());
    EXPECT_EQ(names(GoalApiService::cachedGoals(5).value()),
              QStringList{"Voyage"}); // the late answer is not cached
}

TEST_F(GoalsNotifierTest, BalanceChangesRefreshOnceAfterTheDebounce)
{
    setWallets({wallet(3, "Cash", 1000), wallet(4, "Bank", 50)});
    setWallets({wallet(3, "Cash", 1200), wallet(4, "Bank", 50)}); // before any fetch: nothing
    // Longer than the debounce of 1.5 s, so a refresh that had been started would have shown up by
    // now.
    settle(1800ms);
    EXPECT_EQ(requestsTo("/goals"), 0);

    peer.on("GET", "/goals", HttpPeer::json(200, goalsJson({{1, "Voyage"}})));
    runTask(goals()->ensureLoaded());
    ASSERT_EQ(requestsTo("/goals"), 1);

    setWallets({wallet(3, "Espèces", 1200), wallet(4, "Bank", 50)}); // a name: no refresh
    settle(1800ms);
    EXPECT_EQ(requestsTo("/goals"), 1);

    setWallets({wallet(3, "Espèces", 1100), wallet(4, "Bank", 50)});
    settle(1200ms);
    // The balances are the same, but their order is part of the signature, so this counts as a
    // change. The next look comes 1200 + 600 = 1800 ms after the first change but only 600 ms
    // after this one, so a request by then would mean that the wait was not restarted.
    setWallets({wallet(4, "Bank", 50), wallet(3, "Espèces", 1100)}); // reordered: restarts the wait
    QElapsedTimer sinceReorder;
    sinceReorder.start();
    settle(600ms);
    // Past the first change's 1.5 s; only checked when the machine kept time.
    if (sinceReorder.elapsed() < 1400) {
        EXPECT_EQ(requestsTo("/goals"), 1);
    }
    // Brings the wait since the reorder to at least 2100 ms, past the debounce. The two changes
    // together give one request, and the further 500 ms show that no second one follows.
    settle(1500ms);
    EXPECT_EQ(requestsTo("/goals"), 2);
    settle(500ms);
    EXPECT_EQ(requestsTo("/goals"), 2);
}

TEST_F(GoalsNotifierTest, TheBalanceSignatureNamesIdsAndBalances)
{
    WalletsState wallets;
    wallets.wallets = {wallet(12, "Cash", 150000), wallet(13, "Bank", 0.5)};
    // Names are left out, which is why renaming a wallet does not refresh the goals. The pairs
    // follow the order of the wallets, and whole balances are written with ".0".
    EXPECT_EQ(GoalsNotifier::balanceSignature(wallets), "12:150000.0,13:0.5");
}

TEST_F(GoalsNotifierTest, MutationsUpdateTheListAndDropTheAnalyses)
{
    peer.on("GET", "/goals", HttpPeer::json(200, goalsJson({{1, "Voyage"}, {2, "Moto"}})));
    peer.on("GET", "/goals/1/plan", HttpPeer::json(200, R"({"remaining": 5})"));
    peer.on("GET", "/goals/1/movements", HttpPeer::json(200, "[]"));
    peer.on("GET", "/goals/wallets/availability", HttpPeer::json(200, "[]"));
    runTask(goals()->ensureLoaded());
    auto& container = ProviderContainer::current();
    const auto noop = [](const auto&, const auto&) {};
    // The listeners make the request counts telling: an analysis that is dropped while someone
    // listens is fetched again at once.
    Subscription plan = container.listen(goalPlanProvider(1), noop);
    Subscription movements = container.listen(goalMovementsProvider(1), noop);
    Subscription availability = container.listen(walletAvailabilityProvider, noop);
    settle(200ms);
    const auto counts = [&] {
        return QList<int>{requestsTo("/goals/1/plan"), requestsTo("/goals/1/movements"),
                          requestsTo("/goals/wallets/availability")};
    };
    ASSERT_EQ(counts(), (QList<int>{1, 1, 1}));

    peer.on("POST", "/goals",
            {HttpPeer::json(400, R"({"message": "GOAL_CURRENCY_MISMATCH"})"),
             HttpPeer::json(201, R"({"id": 3, "name": "Fête"})")});
    const NewGoal party{.name = "Fête", .icon = "party", .targetAmount = 10, .devise = "MGA"};
    // The first scripted reply refuses the goal. A failed change has to leave both the list and
    // the analyses as they were.
    EXPECT_TRUE(failureOf<GoalApiException>(goals()->create(party)));
    settle(200ms);
    EXPECT_EQ(names(state().goals), (QStringList{"Voyage", "Moto"}));
    EXPECT_EQ(counts(), (QList<int>{1, 1, 1}));

    EXPECT_EQ(runTask(goals()->create(party)).id, 3);
    settle(200ms);
    EXPECT_EQ(names(state().goals), (QStringList{"Voyage", "Moto", "Fête"}));
    EXPECT_EQ(counts(), (QList<int>{2, 1, 1})); // a new goal changes plans only

    peer.on("POST", "/goals/9/allocations", HttpPeer::json(201, R"({"id": 9, "name": "Other device"})"));
    // The list has no goal 9. The goal in the answer is then added at the end, while goal 2 below
    // is replaced where it stands.
    runTask(goals()->allocate(9, 3, 100));
    peer.on("PATCH", "/goals/2", HttpPeer::json(200, R"({"id": 2, "name": "Moto", "status": "archived"})"));
    EXPECT_EQ(runTask(goals()->archive(2)).status, GoalStatus::Archived);
    settle(200ms);
    EXPECT_EQ(names(state().goals), (QStringList{"Voyage", "Moto", "Fête", "Other device"}));
    EXPECT_EQ(state().archived().first().id, 2);
    // At least, not exactly: the two changes follow each other closely and may cause one new fetch
    // or two.
    EXPECT_GE(requestsTo("/goals/1/movements"), 2);

    peer.on("DELETE", "/goals/77", HttpPeer::json(200, "{}"));
    // The counts are taken anew as a base, as their exact values are open after the step above.
    const QList<int> before = counts();
    runTask(goals()->deleteGoal(77));
    settle(200ms);
    // Goal 77 was not in the list, so its size stays the same, yet the analyses are dropped once
    // each.
    EXPECT_EQ(state().goals.size(), 4);
    EXPECT_EQ(counts(), (QList<int>{before[0] + 1, before[1] + 1, before[2] + 1}));
    peer.on("DELETE", "/goals/1", HttpPeer::json(204, ""));
    runTask(goals()->deleteGoal(1));
    EXPECT_FALSE(state().byId(1));
}

TEST_F(GoalsNotifierTest, APlanOutlivesItsLastListenerForAWhile)
{
    peer.on("GET", "/goals/4/plan", HttpPeer::json(200, R"({"remaining": 5})"));
    auto& container = ProviderContainer::current();
    // Reads the value without leaving a listener behind. The wait that follows gives the provider
    // time to go away if nothing held it.
    EXPECT_EQ(runTask(container.future(goalPlanProvider(4))).remaining, 5);
    settle(100ms);
    // Read again with nobody listening: still the kept value, no new request.
    EXPECT_EQ(runTask(container.future(goalPlanProvider(4))).remaining, 5);
    EXPECT_EQ(requestsTo("/goals/4/plan"), 1);
    EXPECT_TRUE(container.exists(goalPlanProvider(4)));
    // A change of goals ends the hold, and nobody listening means no new request.
    peer.on("DELETE", "/goals/99", HttpPeer::json(200, "{}"));
    runTask(goals()->deleteGoal(99));
    settle(100ms);
    EXPECT_FALSE(container.exists(goalPlanProvider(4)));
    EXPECT_EQ(requestsTo("/goals/4/plan"), 1);
    EXPECT_EQ(runTask(container.future(goalPlanProvider(4))).remaining, 5);
    EXPECT_EQ(requestsTo("/goals/4/plan"), 2);
}

TEST_F(GoalsNotifierTest, SignOutWipesTheGoalsCacheAndTheReservedAmounts)
{
    peer.on("GET", "/goals", HttpPeer::json(200, goalsJson({{1, "Voyage"}})));
    runTask(goals()->ensureLoaded());
    ASSERT_TRUE(GoalApiService::cachedGoals(5));
    // Unlike SessionResets::run() alone, which leaves the cached list in place, clearing the
    // session removes the cache as well.
    runTask(AuthStorageService().clearSession());
    EXPECT_FALSE(GoalApiService::cachedGoals(5));
    EXPECT_TRUE(state().reservedByWallet().isEmpty());
    EXPECT_FALSE(state().hasLoaded);
    // The next user starts from nothing of the previous one.
    signIn(6);
    peer.on("GET", "/goals", HttpPeer::json(200, "[]"));
    history.clear();
    runTask(goals()->ensureLoaded());
    for (const QStringList& shown : history)
        EXPECT_FALSE(shown.contains("Voyage"));
}
