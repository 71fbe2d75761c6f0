/*
 * Checks which transactions count as today's and how the day's list changes when the server
 * confirms an entry that was already shown. In these tests entries still waiting have negative ids
 * and server rows positive ones. The fixture builds rows in the zone of the test clock and reads
 * the notifier's list back as ids in order, so each step checks both content and sorting.
 */
#include "features/home/providers/today_transactions_notifier.h"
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
    // 100.004 still matches 100, so the amounts need not be exactly equal. Both -1 and -2 would
    // fit; -2, dated 09:00, stands before -1 at 08:00 and is the one replaced.
    today.addTransaction(row(10, 100.004, at(14, 9, 30)));
    // Newest first: -2 is the first entry of the list that it could confirm.
    EXPECT_EQ(ids(), (QList<qint64>{10, -1, -3}));
    // A row already listed only replaces itself.
    today.addTransaction(row(10, 100, at(14, 9, 30)));
    EXPECT_EQ(ids(), (QList<qint64>{10, -1, -3}));
    // Confirming -1 with a row dated yesterday removes it and adds nothing.
    today.confirmPending(-1, row(11, 100, at(13, 9)));
    EXPECT_EQ(ids(), (QList<qint64>{10, -3}));
    // Row 10 is already listed, so -3 goes and 10 is not added a second time.
    today.confirmPending(-3, row(10, 55, at(14, 7)));
    EXPECT_EQ(ids(), QList<qint64>{10});
    today.removeTransaction(10);
    EXPECT_TRUE(ids().isEmpty());
}
