/*
 * Checks how the home's lists are put together: recent transactions, the merged history, and the
 * order and visibility of wallets. The helpers build rows with just the fields these rules read,
 * and the results are mostly compared as lists of ids.
 */
#include "features/home/utils/home_rows.h"
#include "support/qt_printers.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
const QTimeZone kZone("Indian/Antananarivo");
const QDateTime kNow(QDate(2026, 3, 14), QTime(10, 0), kZone);

Transaction at(qint64 id, int day, int hour, int minute = 0)
{
    Transaction t;
    t.id = id;
    t.dateTransaction = QDateTime(QDate(2026, 3, day), QTime(hour, minute), kZone);
    return t;
}

QList<qint64> ids(const QList<Transaction>& rows)
{
    QList<qint64> out;
    for (const Transaction& t : rows)
        out << t.id;
    return out;
}

QList<qint64> ids(const TransactionRefs& rows)
{
    QList<qint64> out;
    for (const Transaction* t : rows)
        out << t->id;
    return out;
}

Wallet wallet(qint64 id, std::optional<qint64> order, bool hidden = false)
{
    Wallet w;
    w.id = id;
    w.userId = 7;
    w.homeOrder = order;
    w.isHiddenHome = hidden;
    return w;
}
} // namespace

// Cached row 5 gives way to today's, and row 6, at today's midnight, is not older than today. Two
// rows of today leave six places, filled from 109 down to 104.
TEST(HomeRows, RecentJoinsTodayWithOlderCachedRowsOnceAndKeepsEight)
{
    const QList<Transaction> today = {at(-1, 14, 9), at(5, 14, 8)};
    QList<Transaction> cached = {at(5, 13, 8) /* same id as today's */, at(6, 14, 0) /* at midnight */};
    for (int i = 0; i < 10; ++i)
        cached << at(100 + i, 10, 8 + i);
    const QList<Transaction> rows = HomeRows::recent(today, cached, kNow);
    EXPECT_EQ(ids(rows), (QList<qint64>{-1, 5, 109, 108, 107, 106, 105, 104}));

    EXPECT_EQ(ids(HomeRows::recent({at(2, 14, 7), at(3, 14, 9)}, std::nullopt, kNow)), (QList<qint64>{3, 2}));
}

// Id 2 takes today's amount of 42 but stays at index 1, its cached place; the new id -4 goes at
// the end.
TEST(HomeRows, HistoryMergesByIdKeepingTheFirstPlace)
{
    Transaction confirmed = at(2, 14, 9);
    confirmed.montant = 42;
    Transaction edited = at(-4, 14, 11);
    edited.montant = 7;
    const QList<Transaction> cached{at(1, 12, 9), at(2, 13, 9), at(3, 11, 9)};
    const QList<Transaction> today{confirmed, at(-4, 14, 10), edited};
    // The result holds pointers into both lists, so they are named variables that outlive it.
    const TransactionRefs rows = HomeRows::history(cached, today);
    EXPECT_EQ(ids(rows), (QList<qint64>{1, 2, 3, -4}));
    EXPECT_EQ(rows[1]->montant, 42);
    EXPECT_EQ(rows[3]->montant, 7); // the last of today's rows of one id
    EXPECT_EQ(rows[0], &cached[0]); // the cached history is read in place
}

TEST(HomeRows, WalletsWithAHomeOrderComeFirstAndTiesKeepTheirPlace)
{
    // Wallets 3 and 5 share order 1 and keep their given sequence, then comes order 2, then those
    // without an order.
    const QList<Wallet> ordered = HomeRows::orderHomeWallets(
        {wallet(1, 2), wallet(2, std::nullopt), wallet(3, 1), wallet(4, std::nullopt), wallet(5, 1)});
    QList<qint64> order;
    for (const Wallet& w : ordered)
        order << w.id;
    EXPECT_EQ(order, (QList<qint64>{3, 5, 1, 2, 4}));

    const QList<Wallet> shown =
        HomeRows::visibleHomeWallets({wallet(1, 1), wallet(2, 0, true), wallet(3, 0)});
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].id, 3);
    // With no user given, the id comes from a wallet, here 7; with no wallet either there is none.
    EXPECT_EQ(HomeRows::homeUser(std::nullopt, {wallet(1, 0)}), 7);
    EXPECT_EQ(HomeRows::homeUser(std::nullopt, {}), std::nullopt);
}
