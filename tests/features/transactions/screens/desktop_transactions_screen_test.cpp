/*
 * Opens the desktop history screen on a scripted server session and checks its rows, totals,
 * filters, errors and keyboard use. A test adds transactions to the server, opens the screen,
 * which waits for the first load to end, and then reads the texts and entries the screen exposes.
 * Rows can reach the screen from its own download, from a list already in memory, from disk or
 * through the change stream, and separate tests cover these paths. The order of adding, fetching,
 * clearing caches and opening therefore decides what a test proves.
 */
#include "core/providers/hide_amounts_notifier.h"
#include "core/utils/format_zelk_amount.h"
#include "features/transactions/screens/desktop_transactions_screen.h"
#include "features/transactions/screens/transaction_list_screen.h"
#include "features/transactions/widgets/history_table.h"
#include "features/transactions/widgets/transaction_entries_model.h"
#include "history_session.h"
#include "support/keyboard_probe.h"
#include "support/qt_printers.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_empty.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_menu_popup.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QLineEdit>
#include <QTest>

namespace {
// The totals and rows use the true minus sign U+2212, which does not compare equal to the ASCII
// hyphen.
const QString kMinus = QString(QChar(0x2212));

// Flattens the model into one list, with headings marked by "# ", so that a single comparison
// checks the grouping and the order together.
QStringList lineTitles(const TransactionEntriesModel* model)
{
    QStringList titles;
    for (const TransactionEntry& entry : model->entries())
        titles.append(entry.kind == TransactionEntry::Kind::heading ? QStringLiteral("# ") + entry.title
                                                                    : entry.title);
    return titles;
}

struct HistoryScreen : HistorySession {
    DesktopTransactionsScreen* screen = nullptr;

    // May be called again in the same test; screen then points to the newest page. A failed ASSERT
    // here leaves only this function, not the test that called it.
    void open(std::optional<qint64> walletId = std::nullopt)
    {
        screen =
            show<DesktopTransactionsScreen>([walletId] { return new DesktopTransactionsScreen(walletId); });
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isLoading(); }, 10000));
    }
    // Gives a copy of the first row with this title, skipping headings. Callers that dereference
    // the result at once rely on the row being there.
    std::optional<TransactionEntry> rowTitled(const QString& title) const
    {
        for (const TransactionEntry& entry : screen->entries()->entries())
            if (entry.kind == TransactionEntry::Kind::row && entry.title == title)
                return entry;
        return std::nullopt;
    }
};
} // namespace

TEST(DesktopTransactionsScreen, FiltersNarrowTheTableAndTheTotals)
{
    HistoryScreen s;
    s.loadWallets();
    // Money in is the 20 000 salary and money out is 5 000 + 3 000 = 8 000, so the net is +12 000.
    // The internal transfer has no fee and counts on neither side, yet it is one of the four rows.
    s.add(5000, "2026-03-14T08:00:00", 1, 1, "Café");
    s.add(20000, "2026-03-13T09:00:00", 2, 6, "Salaire mars");
    s.add(1000, "2026-02-10T12:00:00", 1, std::nullopt, {}, 3,
          {{"walletReceiverId", 2}, {"isFeeInternal", true}});
    s.add(3000, "2026-03-20T12:00:00", 3, 1, "Loyer");
    s.open();
    DesktopTransactionsScreen* screen = s.screen;
    EXPECT_EQ(screen->countText(), QStringLiteral("4"));
    EXPECT_EQ(screen->moneyInText(), QStringLiteral("20 000 MGA"));
    EXPECT_EQ(screen->moneyOutText(), QStringLiteral("8 000 MGA"));
    EXPECT_EQ(screen->netText(), QStringLiteral("+12 000 MGA"));
    EXPECT_FALSE(screen->resetButton()->isVisible());
    // Newest day first, so the row dated after today comes at the top under a "Prévu" heading.
    EXPECT_EQ(lineTitles(screen->entries()),
              (QStringList{"# Prévu · Vendredi 20 mars", "Loyer", "# Aujourd'hui", "Café", "# Hier",
                           "Salaire mars", "# Mardi 10 février", "Transfert"}));
    // The first entry is a heading, and its trailing text is the net of its day.
    EXPECT_EQ(screen->entries()->entries()[0].trailing, QStringList{kMinus + "3 000 MGA"});
    const std::optional<TransactionEntry> transfer = s.rowTitled(QStringLiteral("Transfert"));
    ASSERT_TRUE(transfer.has_value());
    EXPECT_EQ(transfer->account, QStringLiteral("Espèces → Mobile Money"));
    // Seen from all accounts, an internal transfer is neither gain nor loss, so its amount has no
    // sign.
    EXPECT_EQ(transfer->trailing, QStringList{"1 000 MGA"});
    EXPECT_EQ(transfer->visual.icon, QStringLiteral("swap_horiz"));

    // The steps build on each other, so their order matters: "typed text" runs with the expense
    // filter still on. Wallet 2 counts the salary and the transfer it received, 20 000 + 1 000 =
    // 21 000. Expenses are 5 000 + 3 000, and "CAF" then leaves only the 5 000 of "Café", whatever
    // the case.
    const struct {
        const char* name;
        std::function<void()> apply;
        QString count;
        QString net;
    } steps[] = {
        {"last month", [&] { screen->setPeriod(HistoryPeriod::lastMonth); }, "1", "0 MGA"},
        {"all dates", [&] { screen->setPeriod(HistoryPeriod::all); }, "4", "+12 000 MGA"},
        {"received into wallet 2 counts", [&] { screen->setWalletFilter(2); }, "2", "+21 000 MGA"},
        {"all accounts", [&] { screen->setWalletFilter(-1); }, "4", "+12 000 MGA"},
        {"expenses", [&] { screen->setKind(HistoryKind::expense); }, "2", kMinus + "8 000 MGA"},
        {"typed text", [&] { QTest::keyClicks(screen->searchField(), "CAF"); }, "1", kMinus + "5 000 MGA"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.apply();
        EXPECT_EQ(screen->countText(), step.count);
        EXPECT_EQ(screen->netText(), step.net);
    }
    EXPECT_TRUE(screen->resetButton()->isVisible());
    EXPECT_TRUE(screen->kindMenu()->isActive());
    EXPECT_EQ(screen->kindMenu()->label(), QStringLiteral("Dépenses"));

    // One press clears both the kind filter and the typed text, and the button hides again as
    // nothing is left to reset.
    QTest::mouseClick(screen->resetButton(), Qt::LeftButton);
    EXPECT_EQ(screen->countText(), QStringLiteral("4"));
    EXPECT_TRUE(screen->searchField()->text().isEmpty());
    EXPECT_FALSE(screen->resetButton()->isVisible());

    // Nothing matches: the empty view offers to reset the filters.
    QTest::keyClicks(screen->searchField(), "introuvable");
    EXPECT_EQ(screen->shownBody(), screen->emptyView());
    EXPECT_TRUE(screen->emptyView()->action()->isVisibleTo(screen->emptyView()));

    // Amounts are hidden while the search still matches nothing; resetting the filters brings the
    // rows back so that their masked text can be read.
    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(true));
    screen->resetFilters();
    EXPECT_EQ(screen->moneyInText(), QStringLiteral("•••• MGA"));
    EXPECT_EQ(s.rowTitled(QStringLiteral("Café"))->trailing, QStringList{"•••• MGA"});
}

// Picking a filter shows "Réinitialiser" and a new label on the picked button: the filter buttons stay
// where they were, so the next click lands on what the mouse points at.
TEST(DesktopTransactionsScreen, TheFilterButtonsStayPutWhenAFilterIsPicked)
{
    HistoryScreen s;
    s.loadWallets();
    s.add(5000, "2026-03-14T08:00:00", 1, 1, "Café");
    s.open();
    DesktopTransactionsScreen* screen = s.screen;
    // A fixed size, so that the places measured before and after a pick can be compared.
    screen->window()->resize(960, 640);
    // Several passes, because handling one layout request can post another.
    const auto settle = [] {
        for (int pass = 0; pass < 4; ++pass)
            QCoreApplication::sendPostedEvents();
    };
    // Places are taken in the screen's coordinates and include the size, so a button that only
    // grows with its new label is noticed too.
    const auto places = [&] {
        QList<QRect> rects;
        for (const QWidget* menu :
             {static_cast<QWidget*>(screen->periodMenu()), static_cast<QWidget*>(screen->kindMenu()),
              static_cast<QWidget*>(screen->walletMenu())})
            rects.append(QRect(menu->mapTo(screen, QPoint()), menu->size()));
        return rects;
    };
    settle();
    // Measured once, with no filter set; each later state is compared with this one and not with
    // the state before it.
    const QList<QRect> before = places();
    const struct {
        const char* name;
        std::function<void()> pick;
    } picks[] = {
        {"a period", [&] { screen->setPeriod(HistoryPeriod::lastMonth); }},
        {"a kind", [&] { screen->setKind(HistoryKind::expense); }},
        {"a wallet", [&] { screen->setWalletFilter(2); }},
    };
    // The picks add up: after the last one a period, a kind and a wallet are all chosen.
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.name);
        pick.pick();
        settle();
        EXPECT_TRUE(screen->resetButton()->isVisible());
        EXPECT_EQ(places(), before);
    }
}

namespace {
// Keyed by wallet id, so that the balances before and after an entry can be subtracted from each
// other.
QHash<qint64, double> balances()
{
    QHash<qint64, double> byId;
    for (const Wallet& wallet : runTask(WalletService().getUserWallets(1)))
        byId.insert(wallet.id, wallet.montant);
    return byId;
}

// Writes an amount as the totals do: -2500 becomes the U+2212 sign and "2 500 MGA". Zero gets no
// sign, and the absolute value is formatted so that the sign is not written twice.
QString signedMoney(double amount)
{
    const QString sign = amount > 0 ? QStringLiteral("+") : amount < 0 ? kMinus : QString();
    return sign + formatZelkAmount(QStringLiteral("MGA"), std::abs(amount)) + QStringLiteral(" MGA");
}
} // namespace

// One transfer with a fee, seen from each of its wallets and from all of them:
// the history filtered on the wallet (or not), the list of that wallet (or of
// all) and the balances tell the same figures.
TEST(DesktopTransactionsScreen, AWalletsHistoryCountsATransferAsThatWalletSawIt)
{
    HistoryScreen s;
    s.loadWallets();
    // Must be read before the transfer is added, or the differences below would be zero.
    const QHash<qint64, double> before = balances();
    // Wallet 1 pays 200 000 + 2 500 = 202 500 and wallet 2 receives 200 000. Over both together
    // only the fee of 2 500 is lost.
    s.add(200000, "2026-03-14T08:00:00", 1, std::nullopt, "Virement épargne", 3,
          {{"walletReceiverId", 2}, {"isFeeInternal", true}, {"fee", 2500}});
    const QHash<qint64, double> after = balances();
    // Every row whose fee the totals count shows it under its amount, so the rows add up to the totals.
    const struct {
        // No value stands for all wallets.
        std::optional<qint64> wallet;
        QString in, out, net;
        QStringList row;
    } cases[] = {
        {1, "0 MGA", "202 500 MGA", kMinus + "202 500 MGA", {kMinus + "200 000 MGA", "+ 2 500 de frais"}},
        {2, "200 000 MGA", "0 MGA", "+200 000 MGA", {"+200 000 MGA"}},
        {std::nullopt, "0 MGA", "2 500 MGA", kMinus + "2 500 MGA", {"200 000 MGA", "+ 2 500 de frais"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wallet.value_or(0));
        // For all wallets the two differences are summed, so the transferred amount cancels out
        // and the fee remains.
        const double moved =
            c.wallet ? after[*c.wallet] - before[*c.wallet] : after[1] + after[2] - before[1] - before[2];
        EXPECT_EQ(signedMoney(moved), c.net);

        s.open(c.wallet);
        EXPECT_EQ(s.screen->moneyInText(), c.in);
        EXPECT_EQ(s.screen->moneyOutText(), c.out);
        EXPECT_EQ(s.screen->netText(), c.net);
        const QList<TransactionEntry> entries = s.screen->entries()->entries();
        // One day with one transaction: its heading, then its row.
        ASSERT_EQ(entries.size(), 2);
        EXPECT_EQ(entries[0].trailing, QStringList{c.net}) << "the day's net";
        EXPECT_EQ(entries[1].trailing, c.row);

        auto* list = s.show<TransactionListScreen>([&] { return new TransactionListScreen(c.wallet); });
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isListLoading(); }, 10000));
        // The list screen puts a plus before its income, except when that is zero, while the
        // history's money-in text has none.
        EXPECT_EQ(list->incomeLines(), QStringList{c.in == u"0 MGA" ? c.in : u'+' + c.in});
        EXPECT_EQ(list->spentLines(), QStringList{c.out});
        ASSERT_FALSE(list->entries()->entries().isEmpty());
        EXPECT_EQ(list->entries()->entries()[0].trailing, QStringList{c.net});
        // Ends up with the lines of the last row found, which is enough here as there is a single
        // transaction.
        QStringList rowLines;
        for (const TransactionEntry& entry : list->entries()->entries())
            if (entry.kind == TransactionEntry::Kind::row)
                rowLines = entry.trailing;
        EXPECT_EQ(rowLines, c.row) << "the wallet's list shows the fee as the history does";
    }
}

TEST(DesktopTransactionsScreen, AWalletOfTheRouteThatIsNotListedShowsNoOtherRows)
{
    HistoryScreen s;
    s.loadWallets();
    s.add(5000, "2026-03-14T08:00:00", 1, 1, "Café");
    // No wallet has this id. The filter stays on and matches nothing; falling back to all wallets
    // would show rows that were not asked for. With no wallet to name, the button's label is
    // empty.
    s.open(99);
    EXPECT_EQ(s.screen->countText(), QStringLiteral("0"));
    EXPECT_TRUE(s.screen->walletMenu()->isActive());
    EXPECT_EQ(s.screen->walletMenu()->label(), QString());
}

TEST(DesktopTransactionsScreen, AFailedFirstLoadShowsTheErrorUntilRowsArrive)
{
    HistoryScreen s;
    s.add(5000, "2026-03-14T08:00:00", 1, 1, "Café");
    // The scripted failure serves one request: the fetch further down gets the real list.
    s.server.script({{"method", "GET"}, {"path", "/transaction/user/1"}, {"status", 500}});
    s.open();
    ASSERT_TRUE(s.screen->errorMessage().has_value());
    EXPECT_EQ(*s.screen->errorMessage(),
              QStringLiteral("Impossible de charger vos opérations. Vérifiez votre connexion."));
    EXPECT_EQ(s.screen->shownBody(), s.screen->errorView());

    // Another screen fetches the history: the rows arrive through the change stream.
    TransactionApiService service;
    runTask(service.getUserTransactions(1));
    // The screen is told of the rows and does not ask for them, so the change may come after the
    // fetch has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.screen->errorMessage().has_value(); }, 5000));
    EXPECT_EQ(s.screen->shownBody(), s.screen->table());
    EXPECT_EQ(s.screen->countText(), QStringLiteral("1"));

    // The retry of the error view reloads.
    s.server.script({{"method", "GET"}, {"path", "/transaction/user/1"}, {"status", 500}});
    // Emptied so that the caches in memory cannot supply the row that has to survive the failed
    // retry.
    TransactionApiService::clearMemoryCaches();
    s.screen->retry();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.screen->isLoading(); }, 5000));
    EXPECT_EQ(s.screen->countText(), QStringLiteral("1")) << "rows already shown stay";
    // With rows on screen a failed reload brings no error view; only a first load without rows
    // does.
    EXPECT_FALSE(s.screen->errorMessage().has_value());
}

TEST(DesktopTransactionsScreen, DeleteReportsItsOutcomeAndTheReloadRemovesTheRow)
{
    HistoryScreen s;
    const qint64 id = s.add(5000, "2026-03-14T08:00:00", 1, 1, "Café");
    s.add(700, "2026-03-14T07:00:00", 1, 1, "Pain");
    s.open();
    // Only the first delete meets this failure; the second one reaches the server's normal
    // handling.
    s.server.script(
        {{"method", "DELETE"}, {"path", QStringLiteral("/transaction/%1").arg(id)}, {"status", 500}});
    runTask(s.screen->deleteTransaction(id));
    ASSERT_NE(ZelkSnackBar::current(s.screen), nullptr);
    EXPECT_EQ(ZelkSnackBar::current(s.screen)->text(), QStringLiteral("Suppression impossible. Réessayez."));
    EXPECT_EQ(s.screen->countText(), QStringLiteral("2"));

    runTask(s.screen->deleteTransaction(id));
    EXPECT_EQ(ZelkSnackBar::current(s.screen)->text(), QStringLiteral("Opération supprimée"));
    // The success message comes when the delete is done, but the row leaves with the reload, which
    // may end later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.screen->countText() == QStringLiteral("1"); }, 5000));
    EXPECT_FALSE(s.rowTitled(QStringLiteral("Café")).has_value());
}

TEST(DesktopTransactionsScreen, APendingRowOnlySaysItIsBeingSaved)
{
    HistoryScreen s;
    s.open();
    // The negative id is what marks the entry as pending. It does not need to be in the list, as
    // openDetails takes the transaction itself.
    Transaction pending;
    pending.id = -3;
    s.screen->openDetails(pending);
    ASSERT_NE(ZelkSnackBar::current(s.screen), nullptr);
    EXPECT_EQ(ZelkSnackBar::current(s.screen)->text(),
              QStringLiteral("Enregistrement en cours, encore un instant."));
    // No details dialog may open for an entry that is still being saved.
    EXPECT_TRUE(ModalLayer::openOn(&s.host.window).isEmpty());
}

// The list downloaded at start (home) is the page's: opening the page shows
// it and downloads nothing more; the rows a later change brings come through
// the change stream.
TEST(DesktopTransactionsScreen, OpensOnTheListOfThisSessionWithoutDownloadingItAgain)
{
    HistoryScreen s;
    s.add(5000, "2026-03-14T08:00:00", 1, 1, "Café");
    // Fetched between the two adds, so the list in memory lacks the second row. Finding one row
    // after opening proves that the page used that list; a download would have brought two.
    runTask(TransactionApiService().getUserTransactions(1));
    s.add(700, "2026-03-14T07:00:00", 1, 1, "Pain");
    s.open();
    EXPECT_EQ(s.screen->countText(), QStringLiteral("1"));
    // A retry still downloads.
    s.screen->retry();
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.screen->countText() == QStringLiteral("2"); }, 5000));
}

// Offline at start: the newest rows kept on disk by the last run are shown,
// with no error over them.
TEST(DesktopTransactionsScreen, OfflineShowsTheRowsKeptOnDisk)
{
    HistoryScreen s;
    s.add(5000, "2026-03-14T08:00:00", 1, 1, "Café");
    s.add(700, "2026-03-13T07:00:00", 1, 1, "Pain");
    // This download is what leaves the rows on disk. It must come before the caches are cleared.
    runTask(TransactionApiService().getUserTransactions(1));
    // A new start: nothing in memory, and the server cannot be reached.
    TransactionApiService::clearMemoryCaches();
    // The connection is dropped with no status at all, unlike the 500 of the failed first load.
    s.server.script({{"method", "GET"}, {"path", "/transaction/user/1"}, {"drop", true}});
    s.open();
    EXPECT_FALSE(s.screen->errorMessage().has_value());
    EXPECT_EQ(s.screen->shownBody(), s.screen->table());
    EXPECT_EQ(s.screen->countText(), QStringLiteral("2"));
    EXPECT_TRUE(s.rowTitled(QStringLiteral("Café")).has_value());
}

// The keyboard reaches the filters after the search, each one showing its
// ring, and Enter opens the filter's options with the focus in them; Escape
// closes them.
TEST(DesktopTransactionsScreen, TheKeyboardReachesAndOpensTheFilters)
{
    HistoryScreen s;
    s.loadWallets();
    s.add(5000, "2026-03-14T08:00:00", 1, 1, "Café");
    s.open();
    DesktopTransactionsScreen* screen = s.screen;
    QWidget* window = screen->window();
    window->activateWindow();
    // Key focus is given only in an active window, so nothing below may run before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    KeyboardProbe keys(window);
    screen->searchField()->setFocus(Qt::TabFocusReason);
    const KeyboardProbe::Walk walk = keys.walkTabs(screen);
    // An empty report means that the walk found nothing to complain about at its stops.
    EXPECT_EQ(walk.report(), "");
    const QList<QWidget*> filters{screen->periodMenu(), screen->kindMenu(), screen->walletMenu()};
    // Comes before the comparison so that a walk that is too short fails with its path.
    ASSERT_GE(walk.stops.size(), 3) << walk.path();
    EXPECT_EQ(walk.stops.mid(0, 3), filters) << walk.path();

    screen->kindMenu()->setFocus(Qt::TabFocusReason);
    keys.press(Qt::Key_Return);
    DeskMenuPopup* popup = nullptr;
    // The popup is looked up again at each try, since it may not exist until the key press has
    // been handled.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (popup = window->findChild<DeskMenuPopup*>()) && popup->isVisible(); }, 3000));
    EXPECT_TRUE(keys.waitFocusOn(popup)) << KeyboardProbe::focusName();
    keys.press(Qt::Key_Escape);
    // The lookup comes first: once the popup is gone the old pointer is not touched.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !window->findChild<DeskMenuPopup*>() || !popup->isVisible(); }, 3000));
}

// A filter's options open on the choice in use, so that Down goes on from it
// rather than from the top.
TEST(DesktopTransactionsScreen, AFiltersOptionsOpenOnTheChoiceInUse)
{
    HistoryScreen s;
    s.loadWallets();
    s.add(5000, "2026-03-14T08:00:00", 1, 1, "Café");
    s.open();
    DesktopTransactionsScreen* screen = s.screen;
    QWidget* window = screen->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    KeyboardProbe keys(window);
    HistoryFilterMenu* kind = screen->kindMenu();
    // The two picks below end on the third option.
    ASSERT_GE(kind->options().size(), 3);
    // Opens the menu from the keyboard, moves down, picks, and returns the index the popup had
    // when it opened. That index must be read before the Down keys move it.
    const auto pickWithDown = [&](int downs) {
        kind->setFocus(Qt::TabFocusReason);
        keys.press(Qt::Key_Return);
        DeskMenuPopup* popup = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (popup = window->findChild<DeskMenuPopup*>()) && popup->isVisible(); }, 3000));
        // -2 matches no expected index, so the caller's check fails too. The lambda returns a
        // value, which is why it uses EXPECT and leaves by itself instead of using ASSERT.
        if (!popup)
            return -2;
        const int opened = popup->activeIndex();
        for (int i = 0; i < downs; ++i)
            keys.press(Qt::Key_Down);
        keys.press(Qt::Key_Return);
        // Waits for the popup to be destroyed, not just hidden, so that the next call cannot find
        // the old one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->findChild<DeskMenuPopup*>(); }, 3000));
        return opened;
    };
    EXPECT_EQ(pickWithDown(1), 0) << "opened on the first choice, the one in use";
    EXPECT_EQ(kind->current(), kind->options().at(1).first);
    // Opening on 1 and going down once reaches option 2; had the popup opened at the top, the same
    // key would have picked option 1 again.
    EXPECT_EQ(pickWithDown(1), 1) << "opened on the choice in use";
    EXPECT_EQ(kind->current(), kind->options().at(2).first);
}
