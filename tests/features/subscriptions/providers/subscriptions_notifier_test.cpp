/*
 * Drives the subscriptions notifier from its inputs to its effects: stored records, the history
 * served by a local HTTP peer, channel events and recent-row updates go in; the visible state, the
 * stored records and the scheduled reminders come out. The fixture gives each test a fresh
 * container, a signed-in user 5 and cleared static caches. Two kinds of time are in play: the
 * platform clock moves when a test advances it, while settle() waits in real time so that queued
 * work and delayed saves can run.
 */
#include "core/localization/localization_notifier.h"
#include "core/services/auth_storage_service.h"
#include "core/services/session_resets.h"
#include "features/subscriptions/providers/subscriptions_providers.h"
#include "features/subscriptions/services/subscription_reminder_service.h"
#include "features/subscriptions/services/subscription_store.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/services/transaction_socket_service.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/recording_subscription_reminders.h"
#include "support/run_task.h"
#include "support/signed_in.h"

#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
const QString kAbonnements = QStringLiteral("Abonnements"); // recognised by its name
const QString kDivers = QStringLiteral("Divers");           // not recognised

// The defaults describe an ordinary payment of the signed-in user. Passing another userId gives a
// foreign row, and another categoryType gives a row that is no payment. The same name is stored
// under both languages, so the title a test expects does not depend on a translated category.
Transaction expense(qint64 id, qint64 categoryId, const QString& categoryName, QDate day,
                    double amount = 10000, qint64 userId = 5,
                    const QString& categoryType = QStringLiteral("expense"))
{
    Transaction t;
    t.id = id;
    t.userId = userId;
    t.typeId = 1;
    t.montant = amount;
    t.dateTransaction = QDateTime(day, QTime(10, 0));
    t.dateCreation = t.dateTransaction;
    t.walletId = 3;
    t.categorieId = categoryId;
    TransactionCategory category;
    category.id = categoryId;
    category.value = {{QStringLiteral("fr"), categoryName}, {QStringLiteral("en"), categoryName}};
    category.type = categoryType;
    category.status = QStringLiteral("active");
    t.categorie = category;
    return t;
}

// Builds the body of a history answer. The category is inserted by hand so that each served row
// carries it in full; without it the notifier could not tell an expense from an income. Each row
// must have a category, as it is dereferenced unchecked.
QByteArray rowsJson(const QList<Transaction>& rows)
{
    QJsonArray array;
    for (const Transaction& row : rows) {
        QJsonObject json = row.toJson();
        json.insert(QStringLiteral("categorie"), row.categorie->toJson());
        array.append(json);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Collects the payments of the detected subscriptions, so a payment that belongs to none of them
// does not show up here. Sorting makes the result independent of grouping order, and duplicates
// are kept, so a payment counted twice would fail a comparison.
QList<qint64> paymentIds(const SubscriptionsState& state)
{
    QList<qint64> ids;
    for (const DetectedSubscription& subscription : state.subscriptions) {
        for (const SubscriptionPayment& payment : subscription.payments)
            ids.append(payment.id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

QList<qint64> ids(const QList<SubscriptionPayment>& payments)
{
    QList<qint64> list;
    for (const SubscriptionPayment& payment : payments)
        list.append(payment.id);
    std::sort(list.begin(), list.end());
    return list;
}

// Runs the event loop for this long in real time; the test clock does not move. A time of zero
// still gives queued work a chance to run. The duration is a parameter of the lambda and not a
// capture, because a coroutine copies its parameters into its frame while captures end with the
// lambda object.
void settle(std::chrono::milliseconds time)
{
    runTask([](std::chrono::milliseconds t) -> QCoro::Task<void> { co_await QCoro::sleepFor(t); }(time));
}

// Lets the event loop run until `done` holds, for at most five seconds.
template <typename F> void waitUntil(F done)
{
    // 250 rounds of 20 ms make the five seconds. Running out of time is not reported here, so the
    // caller's next expectations have to reveal it.
    for (int i = 0; i < 250 && !done(); ++i)
        settle(20ms);
}

// The members are destroyed in reverse order, so the test platform, declared first, outlives the
// peer, the reminder recorder and the listener handle.
class SubscriptionsNotifierTest : public testing::Test {
  protected:
    // The server address, session, empty caches and reminder recorder are in place before the
    // provider is listened to, so nothing the notifier does on creation can meet leftovers of an
    // earlier test. The listener itself does nothing; its handle is held until TearDown.
    void SetUp() override
    {
        pointAt(peer.baseUrl());
        signIn(5);
        TransactionApiService::clearMemoryCaches();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        SubscriptionReminderNotifications::install(reminders);
        settle(0ms);
        keep = ProviderContainer::current().listen(
            subscriptionsProvider, [](const SubscriptionsState&, const SubscriptionsState&) {});
    }
    // Lets go of the listener before its container is replaced. Reminders are cancelled while the
    // recorder is still installed, and the recorder is taken out last.
    void TearDown() override
    {
        keep.reset();
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        TransactionApiService::clearMemoryCaches();
        runTask(SubscriptionReminderService::cancelAll());
        SubscriptionReminderNotifications::install(nullptr);
    }

    void signIn(qint64 userId)
    {
        platform->secureStorage->values.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
        platform->secureStorage->values.insert(QStringLiteral("user_id"), QString::number(userId));
    }
    // Each row must qualify as a payment, since the conversion result is dereferenced unchecked.
    // Writes straight to the store, bypassing the notifier, as if an earlier run had left the
    // record.
    void storePayments(const QList<Transaction>& rows, qint64 userId = 5)
    {
        QList<SubscriptionPayment> payments;
        for (const Transaction& row : rows)
            payments.append(*SubscriptionPayment::fromTransaction(row));
        SubscriptionStore::savePayments(userId, payments);
    }
    // The path is fixed to user 5, the one SetUp signs in.
    void serveHistory(const QList<Transaction>& rows)
    {
        peer.on("GET", "/transaction/user/5", HttpPeer::json(200, rowsJson(rows)));
    }
    // Counts since the start of the test, so expected values add up across steps. The comparison
    // is a bool added as 0 or 1.
    int historyFetches() const
    {
        int count = 0;
        for (const HttpPeer::Request& request : peer.requests())
            count += request.method == "GET" && request.path == u"/transaction/user/5";
        return count;
    }
    std::shared_ptr<SubscriptionsNotifier> notifier()
    {
        return ProviderContainer::current().notifier(subscriptionsProvider);
    }
    SubscriptionsState state() { return ProviderContainer::current().read(subscriptionsProvider); }
    // Relative to the test clock, so a date worked out after advance() may differ from one worked
    // out before it.
    QDate day(int offset) const { return platform->clock->current.date().addDays(offset); }

    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<RecordingSubscriptionReminders> reminders =
        std::make_shared<RecordingSubscriptionReminders>();
    HttpPeer peer;
    Subscription keep;
};
} // namespace

TEST_F(SubscriptionsNotifierTest, ALoadWithoutASignedInUserIsNotKept)
{
    // The access token stays, so it is the missing user id alone that prevents the load. Because
    // hasLoaded stays false, the second ensureLoaded() does the work instead of returning early on
    // an empty state.
    platform->secureStorage->values.remove(QStringLiteral("user_id"));
    runTask(notifier()->ensureLoaded());
    EXPECT_FALSE(state().hasLoaded);

    signIn(5);
    storePayments({expense(1, 7, kAbonnements, day(-10))});
    runTask(notifier()->ensureLoaded());
    EXPECT_TRUE(state().hasLoaded);
    EXPECT_EQ(paymentIds(state()), QList<qint64>{1});
}

TEST_F(SubscriptionsNotifierTest, StoredPaymentsShowFirstThenTheFullHistoryReplacesThem)
{
    // The store knows payment 1 and the server knows three rows. Loading must show the stored one
    // and leave hasFullHistory false; the refresh then brings in payment 2. Row 3 is in a category
    // that is neither recognised nor tracked, so it appears neither in the state nor in the saved
    // record.
    storePayments({expense(1, 7, kAbonnements, day(-40))});
    serveHistory({expense(1, 7, kAbonnements, day(-40)), expense(2, 7, kAbonnements, day(-10)),
                  expense(3, 8, kDivers, day(-5))});
    runTask(notifier()->ensureLoaded());
    EXPECT_EQ(paymentIds(state()), QList<qint64>{1});
    EXPECT_FALSE(state().hasFullHistory);

    runTask(notifier()->refresh(false));
    settle(0ms);
    EXPECT_TRUE(state().hasFullHistory);
    EXPECT_FALSE(state().isRefreshing);
    EXPECT_EQ(paymentIds(state()), (QList<qint64>{1, 2}));
    // The debounced save keeps only the payments of tracked categories.
    settle(1200ms);
    EXPECT_EQ(ids(SubscriptionStore::loadPayments(5)), (QList<qint64>{1, 2}));
}

TEST_F(SubscriptionsNotifierTest, UnforcedRefreshesWaitFiveMinutesOnceTheHistoryIsKnown)
{
    serveHistory({expense(1, 7, kAbonnements, day(-10))});
    runTask(notifier()->refresh(false));
    settle(0ms);
    ASSERT_EQ(historyFetches(), 1);
    // Four minutes after the first fetch an unforced refresh sends no request, while a forced one
    // does. Five more minutes are then exactly five since that forced fetch, and the unforced
    // refresh goes through, so the limit itself already counts as old enough.
    platform->clock->advance(4 * 60'000);
    runTask(notifier()->refresh(false));
    EXPECT_EQ(historyFetches(), 1);
    runTask(notifier()->refresh(true));
    EXPECT_EQ(historyFetches(), 2);
    platform->clock->advance(5 * 60'000);
    runTask(notifier()->refresh(false));
    EXPECT_EQ(historyFetches(), 3);
}

TEST_F(SubscriptionsNotifierTest, AFailedFetchKeepsTheSubscriptionsAndRecordsTheError)
{
    storePayments({expense(1, 7, kAbonnements, day(-10))});
    // Two answers for the same path, served in turn: first a failure, then a success.
    peer.on(
        "GET", "/transaction/user/5",
        {HttpPeer::json(500, "{}"), HttpPeer::json(200, rowsJson({expense(1, 7, kAbonnements, day(-10))}))});
    // ensureLoaded() was not called, yet payment 1 is visible after the failed fetch, so refresh()
    // takes in the stored payments on its own. The error sits beside the data rather than
    // replacing it, and the next success clears it.
    runTask(notifier()->refresh());
    EXPECT_TRUE(state().error);
    EXPECT_FALSE(state().isRefreshing);
    EXPECT_EQ(paymentIds(state()), QList<qint64>{1});

    runTask(notifier()->refresh());
    EXPECT_FALSE(state().error);
}

TEST_F(SubscriptionsNotifierTest, ChannelEventsChangeThePaymentsWithoutARefresh)
{
    serveHistory({expense(1, 7, kAbonnements, day(-40)), expense(2, 7, kAbonnements, day(-10))});
    runTask(notifier()->refresh());
    settle(0ms);
    TransactionSocketService& channel = TransactionSocketService::instance();

    // The state is read right after each emit with no settle() between, so the handlers must
    // finish their change within the emit.
    emit channel.onTransactionDeleted(2);
    EXPECT_EQ(paymentIds(state()), QList<qint64>{1});
    emit channel.onTransactionCreated(expense(2, 7, kAbonnements, day(-10)));
    EXPECT_EQ(paymentIds(state()), (QList<qint64>{1, 2}));
    // Moved to an income category: no longer a payment.
    emit channel.onTransactionUpdated(
        expense(2, 7, kAbonnements, day(-10), 10000, 5, QStringLiteral("income")));
    EXPECT_EQ(paymentIds(state()), QList<qint64>{1});
    // Another user's row is ignored.
    emit channel.onTransactionCreated(expense(9, 7, kAbonnements, day(-2), 10000, 6));
    EXPECT_EQ(paymentIds(state()), QList<qint64>{1});
}

TEST_F(SubscriptionsNotifierTest, APendingEntryCountsUntilItsServerRowArrivesAndIsNeverStored)
{
    serveHistory({expense(1, 7, kAbonnements, day(-40))});
    runTask(notifier()->refresh());
    settle(0ms);

    // A negative id marks an entry the server has not confirmed yet. It is counted like any
    // payment and sorts first in the expected list.
    const Transaction pending = expense(-3, 7, kAbonnements, day(0), 12000);
    TransactionApiService::upsertRecentTransaction(5, pending);
    settle(0ms);
    EXPECT_EQ(paymentIds(state()), (QList<qint64>{-3, 1}));

    // The last argument names the row being replaced. Without it the entry would count twice, as
    // -3 and as 12. The settle() is needed because this update, unlike a channel event, is checked
    // after queued work has run.
    TransactionApiService::upsertRecentTransaction(5, expense(12, 7, kAbonnements, day(0), 12000), -3);
    settle(0ms);
    EXPECT_EQ(paymentIds(state()), (QList<qint64>{1, 12}));
    settle(1200ms);
    EXPECT_EQ(ids(SubscriptionStore::loadPayments(5)), (QList<qint64>{1, 12}));
}

// The second argument of setCategoryTracked says whether the category is recognised, the third
// whether to track it. An unrecognised category is tracked by adding it to the tracked set, a
// recognised one is untracked by adding it to the ignored set.
TEST_F(SubscriptionsNotifierTest, TrackingChoicesAreStoredAndAskForTheHistoryWhenNeeded)
{
    storePayments({expense(1, 7, kAbonnements, day(-10))});
    serveHistory({expense(1, 7, kAbonnements, day(-10)), expense(4, 8, kDivers, day(-12))});
    runTask(notifier()->ensureLoaded());

    // A category that is not recognised: its payments are only in the history.
    runTask(notifier()->setCategoryTracked(8, false, true));
    // The task ends before the history has arrived, so the test waits for the state instead of a
    // fixed time. Both conditions matter: the history must be known and the refresh finished.
    waitUntil([this] { return state().hasFullHistory && !state().isRefreshing; });
    EXPECT_EQ(historyFetches(), 1);
    EXPECT_EQ(paymentIds(state()), (QList<qint64>{1, 4}));
    EXPECT_TRUE(SubscriptionStore::loadSettings(5).trackedCategoryIds.contains(8));

    // A recognised one stays untracked through the ignored set.
    runTask(notifier()->setCategoryTracked(7, true, false));
    EXPECT_EQ(state().settings.ignoredCategoryIds, QSet<qint64>{7});
    EXPECT_EQ(paymentIds(state()), QList<qint64>{4});

    // "c8" is the key of the subscription that covers all of category 8, as opposed to keys such
    // as "c7:netflix" for one description within a category.
    runTask(notifier()->setReferencePrice(QStringLiteral("c8"), ReferencePrice{12.5, QStringLiteral("EUR")}));
    runTask(notifier()->setCycleOverride(QStringLiteral("c8"), SubscriptionCycle::yearly));
    runTask(notifier()->setRemindersEnabled(false));
    // Settings are on disk as soon as the tasks finish. There is no delayed save to wait for,
    // unlike with payments.
    const SubscriptionSettings stored = SubscriptionStore::loadSettings(5);
    EXPECT_EQ(stored, state().settings);
    EXPECT_EQ(stored.cycleOverrides.value(QStringLiteral("c8")), SubscriptionCycle::yearly);
    EXPECT_FALSE(stored.remindersEnabled);
    // The override must reach the detected subscription and not just the settings. Payment 4 keeps
    // "c8" detected, which the unchecked dereference relies on.
    EXPECT_EQ(state().byKey(QStringLiteral("c8"))->cycle, SubscriptionCycle::yearly);
}

TEST_F(SubscriptionsNotifierTest, ACategoryTrackedOnceTheHistoryIsKnownTakesItsPaymentsFromIt)
{
    // Older than the recent rows, which the payments take whatever their category.
    QList<Transaction> rows{expense(1, 7, kAbonnements, day(-400)), expense(4, 8, kDivers, day(-412)),
                            expense(5, 8, kDivers, day(-442))};
    // Fills the recent rows with newer income entries, as many as the cache holds, so the three
    // old expenses can't reach the payments through them. Row 4 can then come from the known
    // history alone.
    for (qint64 id = 100; id < 100 + TransactionApiService::kDiskCacheRows; ++id)
        rows.append(expense(id, 9, QStringLiteral("Salaire"), day(-1), 10000, 5, QStringLiteral("income")));
    serveHistory(rows);
    runTask(notifier()->refresh());
    settle(0ms);
    EXPECT_EQ(paymentIds(state()), QList<qint64>{1});

    // An untracked payment that stops being one stays out when its category is tracked.
    emit TransactionSocketService::instance().onTransactionUpdated(
        expense(5, 8, kDivers, day(-442), 10000, 5, QStringLiteral("income")));
    // Category 8 had two rows, but row 5 became income while the category was untracked, so
    // tracking brings in row 4 alone. The change must therefore be applied to the known history as
    // well as to the visible payments. The fetch count stays at 1 because no new request is
    // needed.
    runTask(notifier()->setCategoryTracked(8, false, true));
    EXPECT_EQ(paymentIds(state()), (QList<qint64>{1, 4}));
    EXPECT_EQ(historyFetches(), 1);

    runTask(notifier()->setCategoryTracked(8, false, false));
    EXPECT_EQ(paymentIds(state()), QList<qint64>{1});
}

TEST_F(SubscriptionsNotifierTest, StoppingADescriptionGroupIgnoresOnlyItsKey)
{
    QList<Transaction> rows;
    const QStringList services{QStringLiteral("Netflix"), QStringLiteral("Spotify")};
    qint64 id = 1;
    for (const QString& service : services) {
        // Three payments per service, 5, 35 and 65 days back, so each description forms a regular
        // group of its own: ids 1 to 3 for Netflix and 4 to 6 for Spotify. The group's key holds
        // the description in lower case.
        for (int month = 0; month < 3; ++month) {
            Transaction row = expense(id++, 7, kAbonnements, day(-5 - 30 * month));
            row.description = service;
            rows.append(row);
        }
    }
    serveHistory(rows);
    runTask(notifier()->refresh());
    settle(0ms);
    const auto netflix = state().byKey(QStringLiteral("c7:netflix"));
    ASSERT_TRUE(netflix);
    // Both services share category 7, so ignoring the category would remove Spotify as well.
    // Stopping a description group therefore adds its key to ignoredKeys and leaves the ignored
    // categories empty.
    runTask(notifier()->stopTracking(*netflix));
    EXPECT_EQ(state().settings.ignoredKeys, QSet<QString>{QStringLiteral("c7:netflix")});
    EXPECT_TRUE(state().settings.ignoredCategoryIds.isEmpty());
    EXPECT_FALSE(state().byKey(QStringLiteral("c7:netflix")));
    EXPECT_TRUE(state().byKey(QStringLiteral("c7:spotify")));
}

TEST_F(SubscriptionsNotifierTest, ALanguageChangeReschedulesTheRemindersOnceLoaded)
{
    auto language = ProviderContainer::current().notifier(localizationProvider);
    // The language changes before any load. Scheduling now would work from an empty list, so no
    // call to the recorder is expected.
    runTask(language->setLanguage(AppLanguage::english));
    settle(0ms);
    EXPECT_EQ(reminders->schedules, 0); // nothing loaded yet

    storePayments({expense(1, 7, kAbonnements, day(-10))});
    runTask(notifier()->ensureLoaded());
    settle(50ms);
    ASSERT_EQ(reminders->pending.size(), 1);
    EXPECT_EQ(reminders->pending.first().title, QStringLiteral("Abonnements due today"));

    runTask(language->setLanguage(AppLanguage::french));
    settle(50ms);
    // Still one reminder after the change: the French one takes the place of the English one. The
    // title is fixed when a reminder is scheduled, so without a new schedule it would stay in the
    // old language.
    ASSERT_EQ(reminders->pending.size(), 1);
    EXPECT_EQ(reminders->pending.first().title, QStringLiteral("Abonnements prévu aujourd'hui"));
}

TEST_F(SubscriptionsNotifierTest, SessionEndDropsThePendingSaveWipesTheRecordsAndCancelsTheReminders)
{
    storePayments({expense(1, 7, kAbonnements, day(-10))});
    storePayments({expense(1, 7, kAbonnements, day(-10))}, 9); // another user of this computer
    runTask(notifier()->ensureLoaded());
    runTask(notifier()->setCategoryTracked(8, false, false));
    settle(50ms);
    ASSERT_EQ(reminders->pending.size(), 1);

    // A channel row schedules a save, then the session ends before it runs.
    emit TransactionSocketService::instance().onTransactionCreated(expense(2, 7, kAbonnements, day(-1)));
    runTask(AuthStorageService().clearSession());
    // Longer than the delay of the save, so a save that survived the session end would have
    // written the payments of user 5 again by now, after the wipe.
    settle(1200ms);
    // The record of user 9 must go too, although that user was not signed in: the wipe covers the
    // users of this computer, not just the current one.
    for (const QString& key : {SubscriptionStore::paymentsKey(5), SubscriptionStore::settingsKey(5),
                               SubscriptionStore::paymentsKey(9)})
        EXPECT_FALSE(platform->preferences->contains(key)) << key.toStdString();
    EXPECT_TRUE(reminders->pending.isEmpty());
    EXPECT_FALSE(state().hasLoaded);

    // Even when no screen created the state in this run, a session end cancels the reminders.
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    runTask(SubscriptionReminderService::sync(state().subscriptions, true, QStringLiteral("fr")));
    // Placed directly in the recorder, so there is something to cancel that no notifier in the
    // next container has scheduled.
    reminders->pending.insert(200001, {});
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
    // Runs the resets directly, without clearSession(). The subscriptions provider has not been
    // read from the new container, so the cancelling can't depend on a notifier created there.
    SessionResets::run();
    settle(50ms);
    EXPECT_TRUE(reminders->pending.isEmpty());
}
