/*
 * Drives the budget providers against a local HTTP peer with scripted answers and compares two
 * views of the same statuses: home's list and the active budgets. setBudgets stands for a list
 * from the server and hydrate for one from the cache; the first build of the active budgets takes
 * over the former but fetches after the latter. Local expenses change the lists at once, so their
 * figures are read without a wait, while results from the network are awaited with settle. Answers
 * have to be scripted before the first read, because reading a provider can already start its
 * request.
 */
#include "core/services/session_resets.h"
#include "core/utils/app_exception.h"
#include "features/budget/providers/active_budgets.h"
#include "features/budget/providers/budget_actions.h"
#include "features/budget/providers/budget_live_sync.h"
#include "features/budget/providers/budget_providers.h"
#include "features/budget/providers/budget_status_notifier.h"
#include "features/budget/utils/apply_expense_to_budgets.h"
#include "features/transactions/services/budget_local_update.h"
#include "features/transactions/services/optimistic_transaction_service.h"
#include "support/budget_samples.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"
#include "support/task_failure.h"
#include "ui/widgets/floating_message_bar.h"
#include "ui/widgets/widget_message_host.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Within the sample budgets' March 2026. The zone is named, so the instant does not depend on the
// machine that runs the test.
const QDateTime kMarch10{QDate(2026, 3, 10), QTime(9, 0), QTimeZone("Indian/Antananarivo")};

// Statuses of budgets 1..count, each 1000 with `left` remaining (category 12, wallet 4, March 2026).
QByteArray statuses(int count, double left = 300)
{
    QJsonArray array;
    for (int i = 1; i <= count; ++i)
        array.append(BudgetSamples::status(BudgetSamples::budget({{"id", i}}), {{"montantRestant", left}}));
    return BudgetSamples::text(array);
}

// An expense of 150 on 10 March from wallet 4 in category 12, as the entry form hands it over.
TransactionDraft expenseDraft()
{
    TransactionDraft draft;
    draft.userId = 1;
    draft.type.id = 1;
    draft.type.value = {{QStringLiteral("fr"), QStringLiteral("Dépense")},
                        {QStringLiteral("en"), QStringLiteral("Expense")}};
    draft.montant = 150;
    draft.date = kMarch10;
    // Wallet 4 and category 12 are those of the sample budgets; with other ids the expense would
    // not count against them.
    draft.wallet.id = 4;
    draft.wallet.devise = QStringLiteral("MGA");
    TransactionCategory category;
    category.id = 12;
    category.type = QStringLiteral("expense");
    draft.category = category;
    return draft;
}

// Reads the text that the peer would send into the models, so a list set locally and one that was
// fetched can be compared with ==. Text that is no JSON array gives an empty list.
QList<BudgetStatus> read(const QByteArray& text)
{
    QList<BudgetStatus> list;
    for (const QJsonValue& v : QJsonDocument::fromJson(text).array())
        list.append(BudgetStatus::fromJson(v.toObject()));
    return list;
}

// Ties one container to one peer and a stored session. Members are destroyed in reverse order, so
// the subscriptions end before the container and the container before the peer it talks to.
class BudgetState : public testing::Test {
  protected:
    void SetUp() override
    {
        // The address and the session keys are in place before a test reads its first provider,
        // since that read may already send a request.
        pointAt(peer.baseUrl());
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
        platform->secureStorage->values.insert(QStringLiteral("user_id"), QStringLiteral("1"));
        ProviderContainer::setCurrent(container);
    }
    void TearDown() override { ProviderContainer::setCurrent(std::make_shared<ProviderContainer>()); }

    // Path and method must match exactly, so a count for "/budget" does not include the requests
    // to "/budget/status".
    int requests(const QByteArray& method, const QString& path) const
    {
        int count = 0;
        for (const HttpPeer::Request& r : peer.requests())
            count += r.method == method && r.path == path ? 1 : 0;
        return count;
    }
    // Reading builds the provider if it does not exist yet, so a plain look at the state can start
    // a fetch.
    ActiveBudgetsState active() const { return container->read(activeBudgetsProvider); }
    BudgetStatusState home() const { return container->read(budgetStatusProvider); }
    // Listens to the active budgets for the whole test, as a screen would.
    void watchActive()
    {
        // The subscription is stored because the listener has to outlive this call; clearing the
        // vector lets go of it.
        subscriptions.push_back(container->listen(activeBudgetsProvider, [](const auto&, const auto&) {}));
    }
    // Runs the event loop until the condition holds, for at most five seconds. A timeout comes
    // back as false, hence the assertions around the calls.
    bool settle(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }

    HttpPeer peer;
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<ProviderContainer> container = std::make_shared<ProviderContainer>();
    std::vector<Subscription> subscriptions;
};
} // namespace

TEST_F(BudgetState, TheFirstBuildTakesHomesServerListButNeverTheCache)
{
    // The peer offers two statuses and home holds one, so the size of the list tells where it came
    // from.
    peer.on("GET", "/budget/status", HttpPeer::json(200, statuses(2)));
    container->notifier(budgetStatusProvider)->setBudgets(read(statuses(1)));
    ASSERT_TRUE(active().hasValue());
    EXPECT_EQ(active().budgets->size(), 1);
    EXPECT_EQ(requests("GET", "/budget/status"), 0);

    // Every later build fetches, and home follows.
    watchActive();
    // Home still holds its list, but this is no longer the first build: the active budgets go from
    // one to two by a fetch, which also replaces home's single status.
    container->invalidate(activeBudgetsProvider);
    ASSERT_TRUE(settle([&] { return !active().isLoading; }));
    EXPECT_EQ(active().budgets->size(), 2);
    EXPECT_EQ(home().budgets.size(), 2);

    // A fresh container whose home was filled only from the cache fetches.
    container = std::make_shared<ProviderContainer>();
    ProviderContainer::setCurrent(container);
    container->notifier(budgetStatusProvider)->hydrate(read(statuses(1)));
    // Home's list is there but came from the cache, so the build must be loading instead of taking
    // it over.
    EXPECT_TRUE(active().isLoading);
    ASSERT_TRUE(settle([&] { return !active().isLoading; }));
    EXPECT_EQ(active().budgets->size(), 2);
    EXPECT_TRUE(home().lastUpdated);
    // One request from the rebuild in the first container and one from the fresh container; both
    // went to the same peer.
    EXPECT_EQ(requests("GET", "/budget/status"), 2);
}

TEST_F(BudgetState, AReloadKeepsTheListAndAFailedOneStillHoldsIt)
{
    HttpPeer::Reply slow = HttpPeer::json(200, statuses(1));
    // The delay keeps the first fetch open long enough for a local change to be tried before a
    // list has arrived.
    slow.delayMs = 1000;
    // Answers are used in order: the first load succeeds and the reload fails.
    peer.on("GET", "/budget/status", QList<HttpPeer::Reply>{slow, HttpPeer::json(500, "{}")});
    watchActive();
    // Nothing to update before a list arrived.
    container->notifier(activeBudgetsProvider)->applyLocal([](const QList<BudgetStatus>&) {
        return read(statuses(3));
    });
    // The change offered three statuses. Taking them would have made a list out of nothing, so the
    // state must still have no value.
    EXPECT_FALSE(active().hasValue());
    ASSERT_TRUE(settle([&] { return active().hasValue(); }));

    container->invalidate(activeBudgetsProvider);
    // While it reloads, the state is loading and still holds the old list, so a screen has
    // something to show.
    EXPECT_TRUE(active().isLoading);
    EXPECT_EQ(active().budgets->size(), 1);
    ASSERT_TRUE(settle([&] { return !active().isLoading; }));
    EXPECT_TRUE(active().hasError());
    EXPECT_TRUE(active().errorMessage().startsWith("Erreur lors de la récupération du statut des budgets: "));
    EXPECT_EQ(active().budgets->size(), 1);
    EXPECT_EQ(home().budgets.size(), 1); // the failure left home alone

    // A local change does not make the kept list fresh: it stays marked as kept.
    container->notifier(activeBudgetsProvider)->applyLocal([](const QList<BudgetStatus>& list) {
        return list + list;
    });
    // The change is applied, one status becoming two, but the error stays: a local edit says
    // nothing about whether the server was reached.
    EXPECT_TRUE(active().hasError());
    EXPECT_EQ(active().budgets->size(), 2);
}

TEST_F(BudgetState, AnExpenseUpdatesHomeAndTheLoadedActiveBudgetsAtOnce)
{
    const auto budgets = container->read(budgetLocalUpdateProvider);
    // Nothing loaded: nothing changes and nothing is fetched for it.
    budgets->applyExpense(1, 12, kMarch10, 4, 150);
    EXPECT_TRUE(home().budgets.isEmpty());
    // exists() asks without building. Calling active() here would create the provider and start
    // the very fetch that must not happen.
    EXPECT_FALSE(container->exists(activeBudgetsProvider));

    container->notifier(budgetStatusProvider)->setBudgets(read(statuses(1)));
    // The first build takes home's list, so both views start at 300 without a request.
    watchActive();
    budgets->applyExpense(2, 12, kMarch10, 4, 150);
    // 300 minus the expense of 150 leaves 150, in home's list and in the active budgets alike.
    EXPECT_EQ(home().budgets.first().montantRestant, 150);
    EXPECT_EQ(active().budgets->first().montantRestant, 150);
    budgets->applyExpense(3, 12, kMarch10, 5, 150); // a wallet the budget does not track
    EXPECT_EQ(home().budgets.first().montantRestant, 150);
    EXPECT_EQ(requests("GET", "/budget/status"), 0);
}

// The server refuses an expense while the statuses cannot be fetched again:
// every figure reads as before it, to the server's own rounding, and a retry
// counts it at once again.
TEST_F(BudgetState, ARefusedExpenseLeavesEveryBudgetFigureAsItWasAndRetryCountsItAgain)
{
    peer.on("POST", "/transaction",
            HttpPeer::json(500, R"({"statusCode":500,"message":"Internal server error"})"));
    peer.on("GET", "/budget/status", HttpPeer::json(503, "{}"));
    // The fraction matters: 300.5 must come back exactly, and comparing whole lists also covers
    // the derived figures such as the percentage used.
    const QList<BudgetStatus> before = read(statuses(2, 300.5));
    container->notifier(budgetStatusProvider)->setBudgets(before);
    watchActive();
    ASSERT_EQ(active().budgets, before);

    // The widget that carries the message bar, where the failure and its retry button appear.
    QWidget screen;
    screen.show();
    OptimisticTransactionService::submit(*container, expenseDraft(), QStringLiteral("fr"),
                                         std::make_shared<WidgetMessageHost>(&screen));
    // Read right after submit, before the event loop can deliver an answer: 300.5 - 150 = 150.5
    // must already be there.
    EXPECT_EQ(home().budgets.first().montantRestant, 150.5);
    EXPECT_EQ(active().budgets->first().montantRestant, 150.5);
    // The message bar marks the moment when the refusal has been handled, and by then the expense
    // must be out of both lists.
    ASSERT_TRUE(settle([&] { return FloatingMessageBar::current(&screen) != nullptr; }));
    EXPECT_EQ(home().budgets, before);
    EXPECT_EQ(active().budgets, before);
    // Nor does the refresh that the failure asks for bring it back.
    ASSERT_TRUE(settle([&] { return requests("GET", "/budget/status") > 0 && !active().isLoading; }));
    // The fetch was answered with 503, so there are no new figures from the server. The lists must
    // rest on what was restored, not on the state from before the refusal.
    EXPECT_EQ(home().budgets, before);
    EXPECT_EQ(active().budgets, before);

    QPushButton* retry = FloatingMessageBar::current(&screen)->actionButton();
    ASSERT_NE(retry, nullptr);
    QTest::mouseClick(retry, Qt::LeftButton);
    // No wait after the click: the retry has to count the expense at once, just like the first
    // attempt.
    EXPECT_EQ(home().budgets.first().montantRestant, 150.5);
    EXPECT_EQ(active().budgets->first().montantRestant, 150.5);
    // The bars are removed while the screen they belong to still exists.
    FloatingMessageBar::hideAll(&screen);
}

// Taking one expense back leaves the others counted; statuses that came from
// the server meanwhile never held it and stay; the active budgets that took
// home's list after it was counted lose it too.
TEST_F(BudgetState, TakingAnExpenseBackKeepsTheOthersAndTheServersFigures)
{
    const auto budgets = container->read(budgetLocalUpdateProvider);
    const QList<BudgetStatus> before = read(statuses(1, 300.5));
    container->notifier(budgetStatusProvider)->setBudgets(before);
    // The first argument is the key by which this expense is taken back later. 300.5 - 100 = 200.5
    // remain.
    budgets->applyExpense(-1, 12, kMarch10, 4, 100);
    watchActive(); // its first build takes home's list, the expense in it
    ASSERT_EQ(active().budgets, home().budgets);
    budgets->applyExpense(-2, 12, kMarch10, 4, 40);
    // Both expenses left 160.5. Taking back the 100 gives 260.5, so the 40 must stay counted
    // although it was applied later.
    budgets->withdrawExpense(-1);
    for (const QList<BudgetStatus>& list : {home().budgets, *active().budgets}) {
        EXPECT_EQ(list.first().montantRestant, 260.5);
        // The percentage must equal that of a list which got just the 40, so taking back may not
        // leave a rounding remainder behind.
        EXPECT_EQ(list.first().pourcentageUtilise,
                  applyExpenseToBudgets(before, 12, kMarch10, 4, 40).first().pourcentageUtilise);
    }
    budgets->withdrawExpense(-2);
    // With the last expense gone the lists equal the starting ones in every field, not just in the
    // remaining amount.
    EXPECT_EQ(home().budgets, before);
    EXPECT_EQ(active().budgets, before);

    budgets->applyExpense(-3, 12, kMarch10, 4, 100);
    // 250 differs from both 300.5 and the 200.5 left after the expense, so the server's figure can
    // be recognised.
    const QList<BudgetStatus> server = read(statuses(1, 250));
    container->notifier(budgetStatusProvider)->setBudgets(server);
    // Puts the server's list into the active budgets without a fetch, replacing the one that held
    // the expense.
    container->notifier(activeBudgetsProvider)->applyLocal([&](const QList<BudgetStatus>&) {
        return server;
    });
    // Adding the 100 back here would give 350, an amount that neither the server nor this device
    // ever had.
    budgets->withdrawExpense(-3);
    EXPECT_EQ(home().budgets, server);
    EXPECT_EQ(active().budgets, server);
}

// Offline at start, an expense is counted at once in the cached statuses; the
// server never got it. The active budgets still fetch, and show the server's figures.
TEST_F(BudgetState, AnExpenseOnCachedStatusesLeavesThemToBeFetched)
{
    peer.on("GET", "/budget/status", HttpPeer::json(200, statuses(1)));
    container->notifier(budgetStatusProvider)->hydrate(read(statuses(1)));
    container->read(budgetLocalUpdateProvider)->applyExpense(4, 12, kMarch10, 4, 150);
    EXPECT_EQ(home().budgets.first().montantRestant, 150);
    // Counting an expense does not turn cached statuses into server ones. This empty time goes
    // with the fetch that follows: the active budgets do not take the list over.
    EXPECT_FALSE(home().lastUpdated);

    watchActive();
    ASSERT_TRUE(settle([&] { return !active().isLoading; }));
    EXPECT_EQ(requests("GET", "/budget/status"), 1);
    ASSERT_TRUE(active().hasValue());
    // The server's 300 replaces the local 150 in both views, as the server does not know the
    // expense.
    EXPECT_EQ(active().budgets->first().montantRestant, 300);
    EXPECT_EQ(home().budgets.first().montantRestant, 300);
}

TEST_F(BudgetState, ABurstOfRefreshRequestsMakesOneFetchThatReloadsTheLists)
{
    peer.on("GET", "/budget/status", HttpPeer::json(200, statuses(2, 100)));
    peer.on("GET", "/budget", HttpPeer::json(200, "[]"));
    // The budget list needs a listener, as a screen would have, for its reload to show up as a
    // second request.
    subscriptions.push_back(container->listen(budgetsProvider, [](const auto&, const auto&) {}));
    ASSERT_TRUE(settle([&] { return container->read(budgetsProvider).hasValue(); }));
    const auto budgets = container->read(budgetLocalUpdateProvider);
    QElapsedTimer burst;
    burst.start();
    // Five calls about 50 ms apart. They must be gathered into one fetch, and none may go out
    // while the burst is still running.
    for (int i = 0; i < 5; ++i) {
        budgets->refreshSoon();
        QTest::qWait(50);
    }
    // A loaded machine may stretch the burst past the delay; then only the outcome is checked.
    const bool quick = burst.elapsed() < 350;
    if (quick) {
        EXPECT_EQ(requests("GET", "/budget/status"), 0);
    }
    ASSERT_TRUE(settle([&] { return home().budgets.size() == 2; }));
    EXPECT_EQ(home().budgets.first().montantRestant, 100);
    // One request came from the first load and the next from the refresh, which reloads this list
    // once the statuses are in.
    ASSERT_TRUE(settle([&] { return requests("GET", "/budget") >= 2; }));
    // Leaves time for a second status fetch to show itself; without the wait the count of one
    // would prove little.
    QTest::qWait(500);
    if (quick) {
        EXPECT_EQ(requests("GET", "/budget/status"), 1);
    }
}

TEST_F(BudgetState, AFailedRefreshStillReloadsAndADisposedOneDoesNothing)
{
    peer.on("GET", "/budget/status", HttpPeer::json(503, "{}"));
    peer.on("GET", "/budget", HttpPeer::json(200, "[]"));
    subscriptions.push_back(container->listen(budgetsProvider, [](const auto&, const auto&) {}));
    ASSERT_TRUE(settle([&] { return container->read(budgetsProvider).hasValue(); }));
    const auto sync = container->read(budgetLiveSyncProvider);
    sync->refreshSoon();
    // The second request for the list comes although the statuses answered 503: their failure must
    // not hold up the reload.
    ASSERT_TRUE(settle([&] { return requests("GET", "/budget") == 2; }));
    // A failed fetch leaves no update time, so home does not pass for freshly loaded.
    EXPECT_FALSE(home().lastUpdated);

    sync->dispose();
    sync->refreshSoon();
    // After 600 ms the status count must still be the 1 of the earlier refresh; a request from the
    // disposed object would make it 2.
    QTest::qWait(600);
    EXPECT_EQ(requests("GET", "/budget/status"), 1);
}

TEST_F(BudgetState, TrackingReloadsBothListsOnlyWhenItSucceeded)
{
    peer.on("GET", "/budget/status", HttpPeer::json(200, statuses(1)));
    peer.on("GET", "/budget", HttpPeer::json(200, "[]"));
    // The first attempt fails and the second succeeds, so one test sees both outcomes with the
    // same lists loaded.
    peer.on("POST", "/budget/update-tracking",
            QList<HttpPeer::Reply>{HttpPeer::json(500, "{}"), HttpPeer::json(201, "{}")});
    watchActive();
    subscriptions.push_back(container->listen(budgetsProvider, [](const auto&, const auto&) {}));
    ASSERT_TRUE(settle([&] { return active().hasValue() && container->read(budgetsProvider).hasValue(); }));
    const auto actions = container->notifier(budgetActionsProvider);

    EXPECT_TRUE(failureOf<AppException>(actions->updateBudgetTracking()));
    // The failure reaches the caller but is not kept in the state. That sets tracking apart from
    // deleting a budget, which records it.
    EXPECT_FALSE(actions->state().hasError());
    // One request each, from the first load: a failed tracking must not reload anything.
    EXPECT_EQ(requests("GET", "/budget"), 1);
    EXPECT_EQ(requests("GET", "/budget/status"), 1);

    runTask(actions->updateBudgetTracking());
    // The reloads start after the task has ended, so the second request of each list is awaited
    // instead of checked at once.
    ASSERT_TRUE(
        settle([&] { return requests("GET", "/budget") == 2 && requests("GET", "/budget/status") == 2; }));
}

TEST_F(BudgetState, ActionsRecordTheirFailureAndThrowItAgain)
{
    peer.on("DELETE", "/budget/7",
            QList<HttpPeer::Reply>{HttpPeer::json(500, "{}"), HttpPeer::json(200, "{}")});
    subscriptions.push_back(container->listen(budgetActionsProvider, [](const auto&, const auto&) {}));
    const auto actions = container->notifier(budgetActionsProvider);
    // The caller gets the exception, and the state keeps the same failure for whoever listens to
    // it.
    EXPECT_TRUE(failureOf<AppException>(actions->deleteBudget(QStringLiteral("7"))));
    EXPECT_TRUE(actions->state().errorMessage().startsWith("Erreur lors de la suppression du budget: "));
    runTask(actions->deleteBudget(QStringLiteral("7")));
    // A later success clears the recorded error.
    EXPECT_TRUE(actions->state().hasValue());
}

TEST_F(BudgetState, TheEndOfASessionForgetsTheBudgetsAndDropsWhatWasInFlight)
{
    // Three statuses in the late answer against one in the lists: a size of 3 would betray that
    // the old session's answer got through.
    HttpPeer::Reply slow = HttpPeer::json(200, statuses(3));
    slow.delayMs = 1000;
    peer.on("GET", "/budget/status", slow);
    container->notifier(budgetStatusProvider)->setBudgets(read(statuses(1)));
    watchActive();
    ASSERT_EQ(active().budgets->size(), 1);
    const auto statusRequests = [&] {
        int count = 0;
        for (const HttpPeer::Request& request : peer.requests())
            count += request.path == QStringLiteral("/budget/status");
        return count;
    };
    const int before = statusRequests();
    container->invalidate(activeBudgetsProvider); // a fetch of this session in flight
    // Waits until the peer has the request, so that it is answered from the slow reply. Changing
    // the answer sooner could hand it the 500 and leave nothing in flight.
    QTRY_VERIFY_WITH_TIMEOUT(statusRequests() > before, 5000);

    // Signed out: nothing for anyone, also for the fetch the reset starts again,
    // whose request the client's network thread may send before this line runs.
    peer.on("GET", "/budget/status", HttpPeer::json(500, "{}"));
    // The stored session goes before the reset, so that whatever the reset starts again finds no
    // user.
    platform->secureStorage->values.clear();
    SessionResets::run();
    EXPECT_TRUE(home().budgets.isEmpty());
    EXPECT_FALSE(active().hasValue()); // nothing of the previous user kept while loading
    // Longer than the one-second delay, so the old answer has had time to arrive and be dropped.
    QTest::qWait(1500);
    EXPECT_TRUE(home().budgets.isEmpty());
    // The state may have no list at all by now, which counts as empty here; what it must not hold
    // is the three statuses.
    EXPECT_NE(active().budgets.value_or(QList<BudgetStatus>{}).size(), 3);
}

TEST_F(BudgetState, OfflineTheKeptStatusesAreShownWithTheError)
{
    peer.on("GET", "/budget/status", HttpPeer::json(503, "{}"));
    watchActive();
    // Home filled from this computer's cache only, then the server cannot be reached.
    container->notifier(budgetStatusProvider)->hydrate(read(statuses(2)));
    // Builds the active budgets again now that home holds the cached list, so the failing fetch
    // has something to fall back on.
    container->invalidate(activeBudgetsProvider);
    ASSERT_TRUE(settle([&] { return !active().isLoading; }));
    EXPECT_TRUE(active().hasError());
    // Error and value stand side by side: a screen can show the two kept statuses and still say
    // that the server was not reached.
    ASSERT_TRUE(active().hasValue());
    EXPECT_EQ(active().budgets->size(), 2);

    // With nothing kept, the failure alone.
    subscriptions.clear();
    container = std::make_shared<ProviderContainer>();
    ProviderContainer::setCurrent(container);
    watchActive();
    ASSERT_TRUE(settle([&] { return !active().isLoading; }));
    EXPECT_TRUE(active().hasError());
    // Home is empty in the new container. The state must then have no value, not an empty list,
    // which would read as a user without budgets.
    EXPECT_FALSE(active().hasValue());
}
