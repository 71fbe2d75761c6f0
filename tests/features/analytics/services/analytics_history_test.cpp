/*
 * Checks how AnalyticsHistory finds the user, shows the list already in memory, fetches the full
 * one and follows later changes. Each test registers a reply on the local peer, runs load() and
 * looks at the rows and the loading flag, also through the snapshots taken at every changed
 * signal. The memory copy is shared with TransactionApiService, so the fixture clears it first.
 */
#include "core/providers/provider_container.h"
#include "core/services/session_generation.h"
#include "features/analytics/services/analytics_history.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/signed_in.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Rows differ in nothing but their id, which is all these tests compare.
QByteArray rowsJson(qint64 userId, const QList<qint64>& ids)
{
    QJsonArray array;
    for (qint64 id : ids) {
        const QString date = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC).toString(Qt::ISODateWithMs);
        array.append(QJsonObject{{"id", id},
                                 {"userId", userId},
                                 {"typeId", 1},
                                 {"montant", 100},
                                 {"dateTransaction", date},
                                 {"dateCreation", date},
                                 {"walletId", 3}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<qint64> ids(const QList<Transaction>& rows)
{
    QList<qint64> list;
    for (const Transaction& row : rows)
        list.append(row.id);
    return list;
}

// What the history held at the moment of one changed signal. It keeps states that a later signal
// replaces before the test can look at them.
struct Snapshot {
    QList<qint64> ids;
    bool loading;
};

class AnalyticsHistoryTest : public testing::Test {
  protected:
    void SetUp() override
    {
        signInAt(peer.baseUrl(), QStringLiteral("token-7"), QStringLiteral("7"));
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        TransactionApiService::clearMemoryCaches();
        // Events queued by the set-up run before the connection is made, so what they cause is not
        // recorded as a snapshot.
        QCoreApplication::processEvents();
        QObject::connect(&history, &AnalyticsHistory::changed, [this] {
            snapshots.append({ids(history.transactions()), history.isLoading()});
        });
    }

    // The transactions core already holds the user's full list.
    void fillMemoryCopy(const QList<qint64>& rows)
    {
        peer.on("GET", "/transaction/user/7", HttpPeer::json(200, rowsJson(7, rows)));
        // The service object is temporary; the list stays in the cache shared by the class, where
        // the history finds it.
        runTask(TransactionApiService().getUserTransactions(7));
        QCoreApplication::processEvents();
    }

    HttpPeer peer;
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    AnalyticsHistory history;
    QList<Snapshot> snapshots;
};
} // namespace

TEST_F(AnalyticsHistoryTest, ShowsTheMemoryCopyAtOnceThenTheFetchedList)
{
    fillMemoryCopy({1, 2});
    HttpPeer::Reply later = HttpPeer::json(200, rowsJson(7, {1, 2, 3}));
    later.delayMs = 100;
    // Takes the place of the reply used to fill the memory copy, so row 3 can come from the new
    // fetch alone.
    peer.on("GET", "/transaction/user/7", later);

    runTask(history.load());
    QCoreApplication::processEvents();

    ASSERT_FALSE(snapshots.isEmpty());
    // The first signal already carries the copy and is not marked as loading, although the reply
    // is held back for 100 ms.
    EXPECT_EQ(snapshots.first().ids, (QList<qint64>{1, 2}));
    EXPECT_FALSE(snapshots.first().loading);
    EXPECT_EQ(ids(history.transactions()), (QList<qint64>{1, 2, 3}));
    EXPECT_FALSE(history.isLoading());
}

TEST_F(AnalyticsHistoryTest, WithoutStoredIdTheFirstWalletsOwnerIsAsked)
{
    // With neither a stored id nor a wallet there is nobody to ask for: load() ends without a
    // request and leaves an empty list.
    platform->secureStorage->values.remove(QStringLiteral("user_id"));
    runTask(history.load());
    EXPECT_TRUE(peer.requests().isEmpty());
    EXPECT_FALSE(history.isLoading());
    EXPECT_TRUE(history.transactions().isEmpty());

    Wallet wallet;
    wallet.id = 3;
    wallet.userId = 9;
    ProviderContainer::current().notifier(walletsProvider)->setWallets({wallet});
    // The wallet belongs to user 9, so this path is the one that must be asked; id 7 would find no
    // rows here.
    peer.on("GET", "/transaction/user/9", HttpPeer::json(200, rowsJson(9, {5})));
    AnalyticsHistory second;
    runTask(second.load());
    EXPECT_EQ(ids(second.transactions()), QList<qint64>{5});
}

TEST_F(AnalyticsHistoryTest, FailedFetchKeepsTheCopyAndLaterChangesStillArrive)
{
    fillMemoryCopy({1, 2});
    peer.on("GET", "/transaction/user/7", HttpPeer::json(500, R"({"message":"down"})"));

    runTask(history.load());
    EXPECT_EQ(ids(history.transactions()), (QList<qint64>{1, 2}));
    EXPECT_FALSE(history.isLoading());

    // Row 1 leaves the shared cache, not the history itself. The history has to follow that change
    // even though its own fetch failed, and the change may need the event loop to arrive.
    TransactionApiService::forgetCachedTransaction(1);
    QTRY_COMPARE(history.transactions().size(), 1);
    EXPECT_EQ(history.transactions().first().id, 2);
}

TEST_F(AnalyticsHistoryTest, SessionEndDuringTheFetchDropsTheRows)
{
    HttpPeer::Reply slow = HttpPeer::json(200, rowsJson(7, {1}));
    slow.delayMs = 200;
    peer.on("GET", "/transaction/user/7", slow);

    QCoro::Task<void> loading = history.load();
    // The task runs up to its first wait as soon as load() is called. Waiting for the request
    // makes sure that the session ends in the middle of the fetch, while the reply is still held
    // back.
    QTRY_COMPARE(peer.requests().size(), 1);
    SessionGeneration::bump();
    TransactionApiService::clearMemoryCaches();
    // Lets the late reply come in: its row belongs to the ended session and must not show up, yet
    // loading still has to finish.
    runTask(std::move(loading));
    QCoreApplication::processEvents();
    EXPECT_TRUE(history.transactions().isEmpty());
    EXPECT_FALSE(history.isLoading());
}

TEST_F(AnalyticsHistoryTest, GoingAwayDuringTheFetchIsHarmless)
{
    HttpPeer::Reply slow = HttpPeer::json(200, rowsJson(7, {1}));
    slow.delayMs = 200;
    peer.on("GET", "/transaction/user/7", slow);

    auto page = std::make_unique<AnalyticsHistory>();
    QCoro::Task<void> loading = page->load();
    QTRY_COMPARE(peer.requests().size(), 1);
    // The history is destroyed while its load() is suspended, so what runs after the reply must
    // not touch the object any more. The task is held outside it and can still be run to its end.
    page.reset();
    runTask(std::move(loading));
    QCoreApplication::processEvents();
    // The fetch still filled the transactions core for the other screens.
    EXPECT_EQ(TransactionApiService::cachedUserTransactions(7).value_or(QList<Transaction>{}).size(), 1);
}
