/*
 * Checks the card that lists a wallet's planned one-time operations: which ones it keeps, how it
 * orders and words them, and when it takes no space. CardHost holds the parts together, with an
 * HttpPeer that answers the list request and a window that holds the cards. A test sets the clock
 * and the served operations first, then builds a card, because the card loads by itself, and then
 * runs the event loop until rows appear. The last test builds a card without a parent, to check
 * that arriving rows do not open it as a window.
 */
#include "core/providers/hide_amounts_notifier.h"
#include "core/providers/provider_container.h"
#include "features/transactions/screens/widgets/upcoming_transaction_row.h"
#include "features/transactions/screens/widgets/upcoming_transactions_card.h"
#include "support/http_peer.h"
#include "support/layer_host.h"
#include "support/run_task.h"
#include "support/scoped_time_zone.h"
#include "support/signed_in.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
QJsonObject wallet(qint64 id, const QString& name, const QString& devise)
{
    return {{"id", id},    {"type", 1},        {"name", name}, {"dateCreation", "2025-01-01T00:00:00Z"},
            {"userId", 1}, {"devise", devise}, {"montant", 0}, {"status", "active"}};
}

// The transfer flag wins over the id: type(3, true) is a transfer, type(2) an income, and type(1)
// falls through to an expense.
QJsonObject type(qint64 id, bool transfer = false)
{
    return {{"id", id},
            {"value", QJsonObject{{"fr", transfer  ? "Transfert"
                                         : id == 2 ? "Revenu"
                                                   : "Dépense"},
                                  {"en", transfer  ? "Transfer"
                                         : id == 2 ? "Income"
                                                   : "Expense"}}},
            {"is_transfer", transfer},
            {"status", "active"},
            {"date_creation", "2025-01-01T00:00:00Z"}};
}

// A planned operation of `walletId` whose next run is the UTC instant `next`.
QJsonObject planned(qint64 id, qint64 walletId, const QString& next, const QString& description)
{
    // Amount, type, frequency, time and offset are the same for every operation. A test overwrites
    // keys of the returned object to get a transfer, a paused operation or a repeating one.
    return {{"id", id},
            {"montant", 12500.5},
            {"description", description},
            {"typeId", 1},
            {"type", type(1)},
            {"walletId", walletId},
            {"wallet", wallet(walletId, QStringLiteral("Wallet %1").arg(walletId), "MGA")},
            {"frequency", "once"},
            {"time", "23:30"},
            {"timezone", "+01:00"},
            {"startDate", "2026-03-28T00:00:00.000Z"},
            {"nextRunAt", next},
            {"status", "active"}};
}

struct CardHost : LayerHost {
    HttpPeer peer;
    CardHost()
    {
        // A new container per host, so that providers filled by an earlier test are not read
        // again. The destructor clears it while the peer and the window still exist.
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        pointAt(peer.baseUrl());
    }
    ~CardHost() { ProviderContainer::setCurrent(nullptr); }
    void serve(const QList<QJsonObject>& rules)
    {
        // The whole list goes out whichever wallet a card is for, so picking the operations of one
        // wallet is left to the client.
        QJsonArray array;
        for (const QJsonObject& r : rules)
            array.append(r);
        peer.on("GET", QStringLiteral("/recurring-transaction"),
                HttpPeer::json(200, QJsonDocument(array).toJson(QJsonDocument::Compact)));
    }
    UpcomingTransactionsCard* card(std::optional<qint64> walletId)
    {
        // The window is the parent and so deletes the card; callers keep a plain pointer.
        auto* c = new UpcomingTransactionsCard(walletId, &window);
        c->setGeometry(0, 0, 600, 300);
        return c;
    }
};
} // namespace

TEST(UpcomingTransactionsCard,
     ListsTheWalletsPlannedOperationsSoonestFirstWithCalendarDaysAcrossASummerTimeChange)
{
    // From local midnight of the 28th to local midnight of the 30th is only 47 hours here. Whole
    // periods of 24 hours would give 1 day and call the 30th tomorrow, so the labels have to
    // compare calendar dates.
    ScopedTimeZone paris("Europe/Paris");
    CardHost host;
    host.platform->clock->zone = QTimeZone("Europe/Paris");
    // Saturday 28 March 2026, 22:00; the clocks go forward in the night.
    host.platform->clock->current = QDateTime(QDate(2026, 3, 28), QTime(22, 0), QTimeZone("Europe/Paris"));
    // Leaves wallet 7 and enters wallet 1, so only walletReceiverId ties it to the card of wallet
    // 1. With an empty description the row takes the name of the type as its title.
    QJsonObject transferIn = planned(6, 7, "2026-03-30T21:30:00.000Z", QString());
    transferIn["walletReceiverId"] = 1;
    transferIn["typeId"] = 3;
    transferIn["type"] = type(3, true);
    // The paused and the daily operation both run at 08:00 UTC on the 29th: if let in, they would
    // come right after the first row and raise the badge above 5.
    QJsonObject paused = planned(8, 1, "2026-03-29T08:00:00.000Z", QStringLiteral("En pause"));
    paused["status"] = "paused";
    QJsonObject repeating = planned(9, 1, "2026-03-29T08:00:00.000Z", QStringLiteral("Chaque jour"));
    repeating["frequency"] = "daily";
    host.serve({planned(1, 1, "2026-04-02T10:00:00.000Z", QStringLiteral("Plus tard")),
                planned(2, 1, "2026-03-29T21:30:00.000Z", QStringLiteral("Demain soir")), // 23:30 summer time
                planned(3, 2, "2026-03-29T07:00:00.000Z", QStringLiteral("Autre portefeuille")),
                planned(4, 1, "2026-03-28T22:30:00.000Z", QStringLiteral("Ce soir")), // 23:30 winter time
                planned(5, 1, "2026-04-10T10:00:00.000Z", QStringLiteral("Dans longtemps")), transferIn,
                paused, repeating});

    UpcomingTransactionsCard* card = host.card(1);
    EXPECT_TRUE(card->isHidden()) << "no space while nothing has loaded";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card->rows().isEmpty(); }, 15000));
    EXPECT_FALSE(card->isHidden());
    // Operations 1, 2, 4, 5 and 6 count; 3 is of wallet 2, 8 is paused and 9 repeats. The badge
    // counts all five, while the list stops at the three soonest: 4, 2 and 6.
    EXPECT_EQ(card->badgeCount(), 5) << "the four of wallet 1 and the transfer into it";
    const QList<UpcomingTransactionRow*> rows = card->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->titleText(), QStringLiteral("Ce soir"));
    EXPECT_EQ(rows[0]->whenText(), QStringLiteral("Aujourd'hui à 23:30 · Wallet 1"));
    EXPECT_EQ(rows[1]->titleText(), QStringLiteral("Demain soir"));
    EXPECT_EQ(rows[1]->whenText(), QStringLiteral("Demain à 23:30 · Wallet 1"));
    EXPECT_EQ(rows[2]->titleText(), QStringLiteral("Transfert"));
    EXPECT_EQ(rows[2]->whenText(), QStringLiteral("lun. 30 mars à 23:30 · Wallet 7"));
    // The escape takes exactly four hex digits, so the literal reads as U+2212 followed by 12
    // 500.50.
    EXPECT_EQ(rows[0]->amountLabelText(), QStringLiteral("\u221212 500.50 MGA"))
        << "the cents kept and the minus sign U+2212";
    // The same amount without a minus sign, since this transfer brings money into the card's
    // wallet.
    EXPECT_EQ(rows[2]->amountLabelText(), QStringLiteral("12 500.50 MGA"));

    // The header and every row open the planned-only list.
    int opened = 0;
    card->setOnOpen([&opened] { ++opened; });
    card->show();
    QTest::mouseClick(card->header(), Qt::LeftButton);
    QTest::mouseClick(rows[1], Qt::LeftButton);
    EXPECT_EQ(opened, 2);

    // Another wallet: its own operation only; a wallet with none: no card.
    UpcomingTransactionsCard* other = host.card(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !other->rows().isEmpty(); }, 15000));
    EXPECT_EQ(other->badgeCount(), 1);
    // A new card starts hidden as well, so events run for 50 ms before the check.
    UpcomingTransactionsCard* none = host.card(42);
    QTest::qWait(50);
    EXPECT_TRUE(none->isHidden());
    EXPECT_TRUE(none->rows().isEmpty());
}

TEST(UpcomingTransactionsCard, AmountsFollowTheCurrencyAndTheMaskAndAFailedLoadShowsNothing)
{
    CardHost host;
    QJsonObject euro = planned(1, 1, "2026-03-20T10:00:00.000Z", QStringLiteral("Abonnement"));
    euro["wallet"] = wallet(1, "Carte", "EUR");
    euro["montant"] = 1234.5;
    QJsonObject income = planned(2, 1, "2026-03-21T10:00:00.000Z", QStringLiteral("Salaire"));
    income["typeId"] = 2;
    income["type"] = type(2);
    // Without a wallet object there is no currency to read, and the amount falls back to MGA.
    income["wallet"] = QJsonValue();
    RecurringTransaction e = RecurringTransaction::fromJson(euro);
    RecurringTransaction i = RecurringTransaction::fromJson(income);
    EXPECT_EQ(UpcomingTransactionRow::amountText(e, false), QStringLiteral("\u22121 234.50 EUR"));
    EXPECT_EQ(UpcomingTransactionRow::amountText(i, false), QStringLiteral("+12 500.50 MGA"));
    // The mask is six dots whatever the amount, so 1 234.50 and 12 500.50 look alike; the sign and
    // the currency stay readable.
    EXPECT_EQ(UpcomingTransactionRow::amountText(e, true), QStringLiteral("\u2212•••••• EUR"));
    EXPECT_EQ(UpcomingTransactionRow::amountText(i, true), QStringLiteral("+•••••• MGA"));

    host.peer.on("GET", QStringLiteral("/recurring-transaction"),
                 HttpPeer::json(500, R"({"message":"down"})"));
    UpcomingTransactionsCard* card = host.card(std::nullopt);
    QTest::qWait(300);
    EXPECT_TRUE(card->isHidden());
}

TEST(UpcomingTransactionsCard, BuiltBeforeItsPlaceItNeverOpensAsAWindow)
{
    CardHost host;
    host.serve({planned(1, 1, "2099-04-02T10:00:00.000Z", QStringLiteral("Plus tard"))});
    auto* card = new UpcomingTransactionsCard(1);
    // Declared after the host, so the card is deleted first and detaches itself from the page. In
    // the other order the window would delete the page and the card, and this pointer would delete
    // the card again.
    const std::unique_ptr<UpcomingTransactionsCard> owned(card);
    // In Qt a widget without a parent is a top-level window, so a card that showed itself when its
    // rows arrive would open one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card->rows().isEmpty(); }, 15000));
    EXPECT_FALSE(card->isVisible()) << "a card with no page is no window of its own";

    // Placed in a shown page, it shows with it.
    auto* page = new QWidget(&host.window);
    auto* place = new QVBoxLayout(page);
    // Adding the card to the layout makes the page its parent, which turns it from a top-level
    // widget into a child.
    place->addWidget(card);
    page->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->isVisible(); }, 5000));
    EXPECT_FALSE(card->isWindow());
}
