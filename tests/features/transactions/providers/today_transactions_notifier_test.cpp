#include "features/transactions/providers/today_transactions_notifier.h"
#include "support/platform_doubles.h"

#include <gtest/gtest.h>

namespace {
class TodayTransactions : public testing::Test {
  protected:
    // 14 March 2026, 10:00 in Antananarivo.
    QDateTime at(int day, int hour, int minute = 0) const
    {
        return QDateTime(QDate(2026, 3, day), QTime(hour, minute), platform->clock->zone);
    }
    Transaction row(qint64 id, double amount, const QDateTime& when) const
    {
        Transaction t;
        t.id = id;
        t.typeId = 1;
        t.walletId = 3;
        t.montant = amount;
        t.dateTransaction = when;
        t.dateCreation = at(14, 10);
        return t;
    }
    QList<qint64> ids() const
    {
        QList<qint64> result;
        for (const Transaction& t : today.state().transactions)
            result << t.id;
        return result;
    }
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    TodayTransactionsNotifier today;
};
} // namespace

TEST_F(TodayTransactions, TodayIsStrictlyBetweenTheTwoMidnights)
{
    EXPECT_FALSE(isTodayTransaction(row(1, 1, at(14, 0))));
    EXPECT_TRUE(isTodayTransaction(row(1, 1, at(14, 0, 1))));
    EXPECT_TRUE(isTodayTransaction(row(1, 1, at(14, 23, 59))));
    EXPECT_FALSE(isTodayTransaction(row(1, 1, at(15, 0))));
    EXPECT_FALSE(isTodayTransaction(row(1, 1, at(13, 12))));
}

TEST_F(TodayTransactions, AServerRowTakesThePlaceOfOnePendingEntryItConfirms)
{
    today.setTransactions(
        todayTransactionsOf({row(-1, 100, at(14, 8)), row(-2, 100, at(14, 9)), row(-3, 55, at(14, 7))}));
    today.addTransaction(row(10, 100.004, at(14, 9, 30)));
    // Newest first: -2 is the first entry of the list that it could confirm.
    EXPECT_EQ(ids(), (QList<qint64>{10, -1, -3}));
    // A row already listed only replaces itself.
    today.addTransaction(row(10, 100, at(14, 9, 30)));
    EXPECT_EQ(ids(), (QList<qint64>{10, -1, -3}));
    // Confirming -1 with a row dated yesterday removes it and adds nothing.
    today.confirmPending(-1, row(11, 100, at(13, 9)));
    EXPECT_EQ(ids(), (QList<qint64>{10, -3}));
    today.confirmPending(-3, row(10, 55, at(14, 7)));
    EXPECT_EQ(ids(), QList<qint64>{10});
    today.removeTransaction(10);
    EXPECT_TRUE(ids().isEmpty());
}

TEST_F(TodayTransactions, TheWindowIsTwentyFourHoursFromMidnightAlsoWhenTheClockChanges)
{
    const QTimeZone paris("Europe/Paris");
    const auto on = [&](int month, int day, int hour, int minute) {
        return row(1, 1, QDateTime(QDate(2026, month, day), QTime(hour, minute), paris));
    };
    platform->clock->zone = paris;
    // 29 March: the clock moves forward, the day has 23 hours.
    platform->clock->current = QDateTime(QDate(2026, 3, 29), QTime(12, 0), paris);
    EXPECT_TRUE(isTodayTransaction(on(3, 30, 0, 30)));
    EXPECT_FALSE(isTodayTransaction(on(3, 30, 1, 0)));
    // 25 October: the clock moves back, the day has 25 hours.
    platform->clock->current = QDateTime(QDate(2026, 10, 25), QTime(12, 0), paris);
    EXPECT_TRUE(isTodayTransaction(on(10, 25, 22, 59)));
    EXPECT_FALSE(isTodayTransaction(on(10, 25, 23, 0)));
    EXPECT_FALSE(isTodayTransaction(on(10, 25, 23, 30)));
}

TEST_F(TodayTransactions, FreshRowsKeepOnlyThePendingEntriesTheyDoNotConfirm)
{
    Transaction pending = row(-1, 100, at(14, 8));
    pending.description = QStringLiteral("Taxi");
    today.addTransaction(pending);
    today.addTransaction(row(5, 20, at(14, 6)));

    // The pending entry's row is not among the fresh rows yet: it stays, placed by date.
    today.setTransactions(todayTransactionsOf({row(5, 20, at(14, 6)), row(6, 30, at(14, 9))}));
    EXPECT_EQ(ids(), (QList<qint64>{6, -1, 5}));

    // A fresh row whose id is already listed confirms nothing, even with the same payload.
    Transaction listed = row(6, 100, at(14, 9));
    listed.description = QStringLiteral(" Taxi ");
    today.setTransactions({listed, row(5, 20, at(14, 6))});
    EXPECT_EQ(ids(), (QList<qint64>{6, -1, 5}));

    // Its server row arrives: the pending entry goes, and the fresh order is kept as given.
    Transaction saved = row(7, 100, at(14, 8));
    saved.description = QStringLiteral("Taxi");
    today.setTransactions({row(5, 20, at(14, 6)), saved});
    EXPECT_EQ(ids(), (QList<qint64>{5, 7}));
}

TEST_F(TodayTransactions, WhatEachOperationDoesToTheUpdateTimeTheErrorAndTheCache)
{
    // The cache fills the list only until something was loaded; the second hydrate wins.
    today.hydrate({row(1, 10, at(14, 8))});
    today.hydrate({row(2, 10, at(14, 8))});
    EXPECT_EQ(ids(), QList<qint64>{2});
    EXPECT_FALSE(today.state().lastUpdated);

    today.setLoading();
    EXPECT_TRUE(today.state().isLoading);
    today.setError(QStringLiteral("Failed to load user transactions"));
    EXPECT_FALSE(today.state().isLoading);
    EXPECT_EQ(ids(), QList<qint64>{2});
    today.removeTransaction(99); // unknown: still an update
    EXPECT_FALSE(today.state().error);
    const QDateTime removed = *today.state().lastUpdated;
    today.hydrate({row(3, 10, at(14, 8))});
    EXPECT_EQ(ids(), QList<qint64>{2});

    platform->clock->advance(1000);
    today.setFiles(2, {TransactionFile{}});
    EXPECT_TRUE(today.state().transactions.first().hasFiles());
    EXPECT_EQ(*today.state().lastUpdated, removed);

    int publishes = 0;
    const Subscription counting = today.listen([&](const auto&, const auto&) { ++publishes; });
    today.updateTransaction(row(42, 1, at(14, 9)));
    today.setFiles(42, {});
    EXPECT_EQ(publishes, 0);
    today.updateTransaction(row(2, 77, at(14, 3)));
    EXPECT_EQ(today.state().transactions.first().montant, 77);
    EXPECT_GT(*today.state().lastUpdated, removed);
}
