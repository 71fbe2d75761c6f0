#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/services/session_generation.h"
#include "features/transactions/screens/transaction_list_screen.h"
#include "features/transactions/services/transaction_socket_service.h"
#include "features/transactions/widgets/transaction_entries_model.h"
#include "history_session.h"
#include "support/keyboard_probe.h"
#include "support/qt_printers.h"
#include "support/socket_rooms.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_load_error.h"
#include "ui/kit/drag_scrolling.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/wallet_icon.h"
#include "ui/widgets/zelk_sheet.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QAbstractButton>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>

namespace {
// The list's money out is written with U+2212, the true minus sign, so an ASCII hyphen in an
// expected string would not match.
const QString kMinus = QString(QChar(0x2212));

// Reduces rows to their ids, in order. No cached list and an empty one both give an empty result.
QList<qint64> ids(const std::optional<QList<Transaction>>& rows)
{
    QList<qint64> out;
    for (const Transaction& t : rows.value_or(QList<Transaction>{}))
        out.append(t.id);
    return out;
}

// Adds the page and its helpers to the signed-in session. The pointer is good until the next
// open() or show(), which deletes the view and the page in it.
struct ListSession : HistorySession {
    TransactionListScreen* screen = nullptr;
    void open(std::optional<qint64> walletId)
    {
        screen = show<TransactionListScreen>([walletId] { return new TransactionListScreen(walletId); });
        ASSERT_NE(screen, nullptr);
        // Waits for the end of loading, not for success, so the tests of failures can use it too
        // and then read bodyState().
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isListLoading(); }, 10000));
    }
    // Flattens the model to text for comparison: a day's title becomes "# title = totals", a
    // transaction "title | subtitle | amounts". Inserted widgets are skipped, so a card above the
    // rows does not shift the indexes.
    QStringList lines() const
    {
        QStringList out;
        for (const TransactionEntry& entry : screen->entries()->entries()) {
            if (entry.kind == TransactionEntry::Kind::widget)
                continue;
            if (entry.kind == TransactionEntry::Kind::heading)
                out.append(QStringLiteral("# ") + entry.title + QStringLiteral(" = ") +
                           entry.trailing.join(QStringLiteral(", ")));
            else
                out.append(entry.title + QStringLiteral(" | ") + entry.subtitle + QStringLiteral(" | ") +
                           entry.trailing.join(u' '));
        }
        return out;
    }
    // The rows behind the totals below: 5 000 out today, a transfer of 1 000 from wallet 1 to 2
    // with a fee of 100, 20 000 into wallet 2, and 700 without a category in February. Changing
    // one changes the expected sums of several tests.
    void seed()
    {
        loadWallets();
        add(5000, "2026-03-14T08:00:00", 1, 1, "Café");
        add(1000, "2026-03-13T12:00:00", 1, std::nullopt, {}, 3,
            {{"walletReceiverId", 2}, {"isFeeInternal", true}, {"fee", 100}});
        // Added with the default typeId of 1, yet the page reads it as income and calls it
        // "Salaire": the category given is what sets it apart from the café row.
        add(20000, "2026-03-13T09:00:00", 2, 6);
        add(700, "2026-02-27T09:00:00", 1, std::nullopt, "Sans catégorie");
    }
};
} // namespace

// Reads the same seeded rows through one wallet, through all of them, over all months and with
// amounts hidden.
TEST(TransactionListScreen, AWalletsPageShowsItsMonthWithReceivedTransfersAsMoneyIn)
{
    ListSession s;
    s.seed();
    s.open(2);
    TransactionListScreen* screen = s.screen;
    EXPECT_EQ(screen->monthPillText(), QStringLiteral("Mars 2026"));
    EXPECT_TRUE(screen->showsWalletChips());
    EXPECT_TRUE(screen->showsWalletCard());
    EXPECT_EQ(screen->walletCardBalance(), QStringLiteral("42 500.50 MGA"));
    EXPECT_EQ(s.lines(), (QStringList{"# Hier, 13 mars = +21 000 MGA", "Transfert reçu | 12:00 | +1 000 MGA",
                                      "Salaire | 09:00 | +20 000 MGA"}));
    // From wallet 2 the transfer is income: 1 000 + 20 000 = 21 000. The fee is not taken from
    // what arrives.
    EXPECT_EQ(screen->incomeLines(), QStringList{"+21 000 MGA"});
    EXPECT_EQ(screen->spentLines(), QStringList{"0 MGA"});

    // All wallets: the internal transfer counts only its fee, which its row shows under its amount.
    screen->selectWallet(std::nullopt);
    EXPECT_FALSE(screen->showsWalletCard());
    EXPECT_EQ(screen->incomeLines(), QStringList{"+20 000 MGA"});
    // 5 000 for the café and the 100 fee; the transferred 1 000 stays among the user's wallets and
    // counts on neither side.
    EXPECT_EQ(screen->spentLines(), QStringList{"5 100 MGA"});
    EXPECT_EQ(s.lines().mid(0, 2), (QStringList{"# Aujourd'hui, 14 mars = " + kMinus + "5 000 MGA",
                                                "Café | Alimentation • 08:00 | " + kMinus + "5 000 MGA"}));
    // The day's net is 20 000 less the fee of 100, so the heading agrees with the totals above and
    // not with the amount on the transfer's row.
    EXPECT_EQ(s.lines()[2], "# Hier, 13 mars = +19 900 MGA");
    EXPECT_EQ(s.lines()[3], "Transfert interne | 12:00 | 1 000 MGA + 100 de frais");

    // The month picker: "All" shows every month, the uncategorised row as money out.
    screen->chooseMonth(std::nullopt);
    EXPECT_EQ(screen->monthPillText(), QStringLiteral("Tous"));
    // February's 700 joins the 5 100 of March.
    EXPECT_EQ(screen->spentLines(), QStringList{"5 800 MGA"});
    screen->chooseMonth(QDate(2026, 1, 1));
    EXPECT_EQ(screen->bodyState(), QStringLiteral("empty"));
    EXPECT_EQ(screen->emptyTitle(), QStringLiteral("Aucune transaction ce mois-ci"));

    // Storing the setting is asynchronous, so it is run to its end before the texts are read.
    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(true));
    screen->chooseMonth(QDate(2026, 3, 1));
    EXPECT_EQ(screen->incomeLines(), QStringList{"•••••• MGA"});
    // Hiding takes the sign away with the figures and leaves only the currency, so the row no
    // longer tells the direction of the money.
    EXPECT_EQ(s.lines()[1], "Café | Alimentation • 08:00 | •••••• MGA");
}

// The header's title is read whole whatever the month pill says under it, and
// the search and calendar buttons close the row at its end.
TEST(TransactionListScreen, TheHeaderShowsItsWholeTitleWithItsButtonsAtTheEnd)
{
    ListSession s;
    // No rows are needed: the header is laid out the same way over an empty list.
    s.open(std::nullopt);
    DeskLabel* title = nullptr;
    for (DeskLabel* label : s.screen->findChildren<DeskLabel*>()) {
        if (label->text() == QStringLiteral("Transactions"))
            title = label;
    }
    ASSERT_NE(title, nullptr);
    auto* calendar = s.screen->findChild<QWidget*>(QStringLiteral("tuto-list-calendar"));
    ASSERT_NE(calendar, nullptr);
    auto* pill = s.screen->findChild<QWidget*>(QStringLiteral("tuto-list-month"));
    ASSERT_NE(pill, nullptr);
    // One short pill text, "Tous", and a longer one with a month and year, to see that neither
    // squeezes the title.
    const QList<std::optional<QDate>> months{std::nullopt, QDate(2025, 9, 1)};
    for (const std::optional<QDate>& month : months) {
        s.screen->chooseMonth(month);
        // Compares the text as shown; text() was already matched in the search above and would say
        // nothing about a cut.
        const auto whole = [&] { return title->shownText() == QStringLiteral("Transactions"); };
        ASSERT_TRUE(QTest::qWaitFor(whole, 2000))
            << title->shownText().toStdString() << " in " << title->width() << " px";
        // The button's right edge in the page's coordinates, which may stop less than 40 pixels
        // short of the page's own edge, leaving room for a margin.
        const QPoint end = calendar->mapTo(s.screen, QPoint(calendar->width(), 0));
        EXPECT_GT(end.x(), s.screen->width() - 40) << "the calendar button ends the row";
        EXPECT_EQ(pill->mapTo(s.screen, QPoint()).x(), title->mapTo(s.screen, QPoint()).x())
            << "the month pill sits under the title";
    }
}

TEST(TransactionListScreen, MonthPickerListsTwoYearsBack)
{
    ListSession s;
    DragScrolling::install(); // as the root view does
    // Set before open(), because the page takes its first month from the clock. January makes the
    // list cross a year at its second month.
    s.host.platform->clock->current =
        QDateTime(QDate(2026, 1, 20), QTime(10, 0), s.host.platform->clock->zone);
    s.open(std::nullopt);
    const QList<std::optional<QDate>> entries = s.screen->monthPickerEntries();
    // "All" and 24 months, the current one included: entry 1 is January 2026 and entry 24 lies 23
    // months before it, February 2024.
    ASSERT_EQ(entries.size(), 25);
    EXPECT_FALSE(entries[0].has_value());
    EXPECT_EQ(entries[1], QDate(2026, 1, 1));
    EXPECT_EQ(entries[2], QDate(2025, 12, 1));
    EXPECT_EQ(entries[24], QDate(2024, 2, 1));

    auto task = s.screen->showMonthPicker();
    QList<ModalLayer*> layers;
    // The sheet opens from the event loop. The condition also stores the layers it found, so the
    // list is filled once the wait succeeds.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !(layers = ModalLayer::openOn(&s.host.window)).isEmpty(); }, 5000));
    auto* sheet = qobject_cast<ZelkSheet*>(layers.last());
    ASSERT_NE(sheet, nullptr);
    const QList<QWidget*> rows = sheet->content()->findChildren<QWidget*>(QStringLiteral("monthRow"));
    ASSERT_EQ(rows.size(), 25);
    EXPECT_EQ(rows[1]->accessibleName(), QStringLiteral("Janvier 2026"));
    // January is selected though nobody chose it, as the page opens on the current month; "All" at
    // index 0 is not.
    EXPECT_TRUE(rows[1]->property("selected").toBool());
    EXPECT_FALSE(rows[0]->property("selected").toBool());
    // Rows are plain text on the sheet, no button box; the list shows no scroll bar.
    EXPECT_EQ(sheet->content()->findChildren<QPushButton*>().size(), 0);
    auto* list = sheet->content()->findChild<QAbstractScrollArea*>(QStringLiteral("monthPickerList"));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    QTest::mouseClick(rows[2], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.screen->monthFilter() == QDate(2025, 12, 1); }, 5000));
    // Picking a month also moves the calendar's day, to the first of that month.
    EXPECT_EQ(s.screen->calendarDay(), QDate(2025, 12, 1));
}

// Follows the calendar first through the page's own methods and then through the widgets of its
// sheet, with the seeded rows.
TEST(TransactionListScreen, CalendarShowsTheSelectedDaysSummary)
{
    ListSession s;
    s.seed();
    s.open(std::nullopt);
    TransactionListScreen* screen = s.screen;
    // 1 March 2026 is a Sunday; with weeks starting on Monday, six blank cells stand before the 31
    // days.
    EXPECT_EQ(screen->calendarCells().size(), 6 + 31);
    EXPECT_TRUE(screen->hasTransactionsOn(QDate(2026, 3, 13)));
    EXPECT_FALSE(screen->hasTransactionsOn(QDate(2026, 3, 12)));
    EXPECT_EQ(screen->calendarHeading(), QStringLiteral("RÉSUMÉ D'AUJOURD'HUI"));
    EXPECT_EQ(screen->calendarExpenses(), (CurrencyTotals{{"MGA", 5000}}));

    screen->selectCalendarDay(QDate(2026, 3, 13));
    EXPECT_EQ(screen->calendarHeading(), QStringLiteral("RÉSUMÉ DU 13 MARS"));
    // The transfer is kept out of both income and expenses; its fee is the expense and the 1 000
    // has a line of its own.
    EXPECT_EQ(screen->calendarRevenues(), (CurrencyTotals{{"MGA", 20000}}));
    EXPECT_EQ(screen->calendarExpenses(), (CurrencyTotals{{"MGA", 100}}));
    EXPECT_EQ(screen->calendarInternalTransfers(), (CurrencyTotals{{"MGA", 1000}}));

    // Paging keeps the day; its totals read the rows of the month now shown.
    screen->pageCalendar(-1);
    EXPECT_EQ(screen->monthFilter(), QDate(2026, 2, 1));
    EXPECT_EQ(screen->monthPillText(), QStringLiteral("Février 2026"));
    EXPECT_EQ(screen->calendarDay(), QDate(2026, 3, 13));
    // The 20 000 of 13 March is still stored, but the rows shown are now February's, so the
    // selected day finds none.
    EXPECT_TRUE(screen->calendarRevenues().isEmpty());
    // An uncategorised row is no money out of its calendar day.
    screen->selectCalendarDay(QDate(2026, 2, 27));
    // This differs on purpose from the page's spent total, which does count the same 700 when all
    // months are shown.
    EXPECT_TRUE(screen->calendarExpenses().isEmpty());

    // With a wallet filter the internal transfers row is absent.
    screen->selectWallet(2);
    // No value, as opposed to an empty total: the line is left out and not shown as zero.
    EXPECT_FALSE(screen->calendarInternalTransfers().has_value());

    // "All" resets the day to today; the calendar shows the current month.
    screen->chooseMonth(std::nullopt);
    EXPECT_EQ(screen->calendarDay(), QDate(2026, 3, 14));
    EXPECT_EQ(screen->calendarMonth(), QDate(2026, 3, 1));

    auto task = screen->showCalendar();
    QList<ModalLayer*> layers;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !(layers = ModalLayer::openOn(&s.host.window)).isEmpty(); }, 5000));
    QWidget* sheet = qobject_cast<ZelkSheet*>(layers.last())->content();
    // Looks the label up by name on each call, since the sheet is rebuilt when the day changes and
    // a kept pointer could be stale. A missing label reads as an empty string.
    const auto shownText = [&](const QString& name) {
        auto* label = sheet->findChild<DeskLabel*>(name);
        return label ? label->text() : QString();
    };
    // Today's money out fills the summary (this wallet saw only the transfer's arrival).
    screen->selectWallet(std::nullopt);
    auto* next = sheet->findChild<QWidget*>(QStringLiteral("calendarNext"));
    ASSERT_NE(next, nullptr);
    // One month forward and one back must end where it began, with today still the selected day
    // and its totals in place.
    QTest::mouseClick(next, Qt::LeftButton);
    auto* previous = sheet->findChild<QWidget*>(QStringLiteral("calendarPrevious"));
    ASSERT_NE(previous, nullptr);
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(shownText(QStringLiteral("calendarHeading")), QStringLiteral("RÉSUMÉ D'AUJOURD'HUI"));
    QStringList amounts;
    for (DeskLabel* label : sheet->findChildren<DeskLabel*>(QStringLiteral("calendarAmount")))
        amounts.append(label->text());
    // Nothing came in today, the café went out, and the transfer belongs to yesterday, so only the
    // middle line is not zero.
    EXPECT_EQ(amounts, (QStringList{"0 MGA", "5 000 MGA", "0 MGA"}));

    // A day's number and dot fit in its cell; a tap makes it the day of the heading.
    auto* day13 = sheet->findChild<QWidget*>(QStringLiteral("calendarDay13"));
    ASSERT_NE(day13, nullptr);
    EXPECT_TRUE(day13->property("hasDot").toBool());
    EXPECT_GE(day13->height(), 44);
    EXPECT_GE(day13->width(), 36);
    QTest::mouseClick(day13, Qt::LeftButton);
    EXPECT_EQ(screen->calendarDay(), QDate(2026, 3, 13));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shownText(QStringLiteral("calendarHeading")) == QStringLiteral("RÉSUMÉ DU 13 MARS"); },
        2000));
    // Found again by name, because the tap made the sheet build new day cells.
    EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("calendarDay13"))->property("selected").toBool());
}

// A day with rows in two currencies: each line of a summary row carries the
// currency code on the left, under the label, and its amount on the right.
TEST(TransactionListScreen, CalendarSummaryOfSeveralCurrenciesPutsTheCodeLeftAndTheAmountRight)
{
    ListSession s;
    s.seed();
    // The seed loaded the wallets before this one existed, so they are loaded again; the page
    // needs the new wallet to know that the row is in euros.
    const Wallet card = runTask(WalletService().createWallet(2, "Card", 1, "EUR", 1500, true));
    s.loadWallets();
    s.add(12, "2026-03-14T07:30:00", card.id, 1, "Taxi");
    s.open(std::nullopt);
    EXPECT_EQ(s.screen->calendarExpenses(), (CurrencyTotals{{"MGA", 5000}, {"EUR", 12}}));
    auto task = s.screen->showCalendar();
    QList<ModalLayer*> layers;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !(layers = ModalLayer::openOn(&s.host.window)).isEmpty(); }, 5000));
    QWidget* sheet = qobject_cast<ZelkSheet*>(layers.last())->content();
    QWidget* expenses = nullptr;
    // The summary rows share one object name, so the accessible name picks out the expenses.
    for (QWidget* row : sheet->findChildren<QWidget*>(QStringLiteral("calendarSummaryRow"))) {
        if (row->accessibleName() == QStringLiteral("Dépenses"))
            expenses = row;
    }
    ASSERT_NE(expenses, nullptr);
    // Positions mean something only after the sheet has been laid out, hence the wait for a
    // plausible width.
    ASSERT_TRUE(QTest::qWaitFor([&] { return expenses->isVisible() && expenses->width() > 200; }, 3000));
    const QList<DeskLabel*> codes = expenses->findChildren<DeskLabel*>(QStringLiteral("calendarCurrency"));
    const QList<DeskLabel*> amounts = expenses->findChildren<DeskLabel*>(QStringLiteral("calendarAmount"));
    ASSERT_EQ(codes.size(), 2);
    ASSERT_EQ(amounts.size(), 2);
    EXPECT_EQ(codes[0]->text(), QStringLiteral("MGA"));
    // The amount stands without its code here, as the label on the left carries it; with a single
    // currency the two are one text, "5 000 MGA".
    EXPECT_EQ(amounts[0]->text(), QStringLiteral("5 000"));
    EXPECT_EQ(codes[1]->text(), QStringLiteral("EUR"));
    for (int i = 0; i < 2; ++i) {
        // The code must end before the amount begins, and the equal centres put both on the same
        // line.
        EXPECT_LT(codes[i]->geometry().right(), amounts[i]->geometry().left()) << i;
        EXPECT_EQ(codes[i]->geometry().center().y(), amounts[i]->geometry().center().y()) << i;
    }
}

// Swipes a row away, confirms, and has the server refuse once; the second attempt, made without
// the swipe, goes through.
TEST(TransactionListScreen, ASwipedRowComesBackWhenItsDeleteFails)
{
    ListSession s;
    s.loadWallets();
    const qint64 id = s.add(5000, "2026-03-14T08:00:00", 1, 1, "Café");
    s.open(std::nullopt);
    // The 300 ms delay leaves time to see the row gone before the refusal brings it back. The
    // script serves this one request, so the later delete reaches the real handler.
    s.server.script({{"method", "DELETE"},
                     {"path", QStringLiteral("/transaction/%1").arg(id)},
                     {"status", 500},
                     {"delayMs", 300}});

    // Dragging the row towards the start asks first.
    QListView* list = s.screen->list();
    // Index 0 is the day's heading, so the only transaction is at index 1.
    const QRect rect = list->visualRect(s.screen->entries()->index(1));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 10, rect.center().y()));
    for (int x = rect.right() - 30; x > rect.left() + 10; x -= 40) {
        // Built by hand so that it reports the left button as held: a move in Qt names no button
        // as its cause, and the held ones are what make it a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, rect.center().y()),
                         list->viewport()->mapToGlobal(QPointF(x, rect.center().y())), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &move);
    }
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
    ConfirmDialog* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = s.host.top<ConfirmDialog>()) != nullptr; }, 5000));
    EXPECT_EQ(dialog->messageLabel()->text(), QStringLiteral("Voulez-vous supprimer cette transaction ?"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

    // The row leaves while the request runs, and comes back when it fails.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.screen->entries()->rowOfId(id) < 0; }, 5000));
    // This wait follows the one for the row's absence, so it cannot pass on the state before the
    // deletion.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.screen->entries()->rowOfId(id) >= 0; }, 5000));
    ASSERT_NE(ZelkSnackBar::current(s.screen), nullptr);
    EXPECT_NE(ZelkSnackBar::current(s.screen)->text(), QStringLiteral("Transaction supprimée"));
    EXPECT_EQ(s.screen->allTransactions().size(), 1);

    // A delete that succeeds reloads the list without the row.
    runTask(s.screen->deleteTransaction(id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.screen->allTransactions().isEmpty(); }, 5000));
    EXPECT_EQ(ZelkSnackBar::current(s.screen)->text(), QStringLiteral("Transaction supprimée"));
}

// A first load that fails never reads as "nothing this month": with nothing kept, the failure takes the
// list's place with a retry; the rows kept on disk show, and the failure passes by.
TEST(TransactionListScreen, AFirstLoadThatFailsShowsTheErrorWithARetryOrTheRowsKept)
{
    ListSession s;
    s.loadWallets();
    const qint64 id = s.add(5000, "2026-03-14T08:00:00", 1, 1, "Café");
    // A refusal, and an answer of which no row reads.
    const QList<QJsonObject> failures = {
        {{"method", "GET"}, {"path", "/transaction/user/1"}, {"status", 500}},
        {{"method", "GET"}, {"path", "/transaction/user/1"}, {"status", 200}, {"body", "[null, 1]"}}};
    for (const QJsonObject& failure : failures) {
        SCOPED_TRACE(failure.value("status").toInt());
        // Both caches have to be emptied on each round: the retry of the round before succeeded
        // and filled them again.
        s.host.platform->preferences->values.remove(TransactionApiService::recentCacheKey(1));
        TransactionApiService::clearMemoryCaches();
        s.server.script(failure);
        s.open(std::nullopt);
        ASSERT_EQ(s.screen->bodyState(), QStringLiteral("error"));
        EXPECT_FALSE(s.screen->loadError()->message()->text().isEmpty());
        EXPECT_TRUE(s.screen->loadError()->isVisibleTo(s.screen));
        // The scripted failure is used up by the first load, so the retry gets the server's real
        // rows.
        QTest::mouseClick(s.screen->loadError()->retryButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.screen->bodyState() == QStringLiteral("list"); }, 10000));
        EXPECT_GE(s.screen->entries()->rowOfId(id), 0);
    }

    // The last fetch left its newest rows on disk: a new run shows them when the server fails.
    TransactionApiService::clearMemoryCaches();
    s.server.script(failures.first());
    s.open(std::nullopt);
    EXPECT_EQ(s.screen->bodyState(), QStringLiteral("list"));
    EXPECT_GE(s.screen->entries()->rowOfId(id), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ZelkSnackBar::current(s.screen) != nullptr; }, 10000));
    EXPECT_FALSE(ZelkSnackBar::current(s.screen)->text().isEmpty());
    // Checked again after the message has appeared: the failure must not replace the rows already
    // on show.
    EXPECT_EQ(s.screen->bodyState(), QStringLiteral("list"));
}

// A deletion that ends after the page closed still brings the history up to date.
TEST(TransactionListScreen, ADeleteThatSucceedsAfterThePageClosedStillRefreshesTheHistory)
{
    ListSession s;
    s.loadWallets();
    const qint64 id = s.add(5000, "2026-03-14T08:00:00", 1, 1, "Café");
    s.open(std::nullopt);
    ASSERT_EQ(ids(TransactionApiService::cachedUserTransactions(1)), QList<qint64>{id});
    // No status is given, so the server does delete the row but answers 400 ms late, by which time
    // the page is gone.
    s.server.script(
        {{"method", "DELETE"}, {"path", QStringLiteral("/transaction/%1").arg(id)}, {"delayMs", 400}});
    // Nobody waits for the task here, so it has to live on without the page that started it.
    startDetached(s.screen->deleteTransaction(id));
    QPointer<TransactionListScreen> closed = s.screen;
    // Showing another first page deletes the old view and its page. s.screen dangles from here on,
    // so the rest reads only the service's cache.
    s.show<QWidget>([] { return new QWidget; });
    ASSERT_TRUE(closed.isNull());
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return ids(TransactionApiService::cachedUserTransactions(1)).isEmpty(); }, 10000));
}

// The row is added and removed through the server's API, not the page, so the page has to learn of
// both through its channel.
TEST(TransactionListScreen, ChannelEventsUpdateRowsOfAnyMonth)
{
    ListSession s;
    s.loadWallets();
    s.open(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([] { return TransactionSocketService::instance().isConnected(); }, 10000));
    // The server announces only to the user's room: the socket must have joined it.
    const SocketRooms rooms(s.server, QStringLiteral("/transaction"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms.roomMembers(1) >= 1; }, 10000));
    const qint64 february = s.add(900, "2026-02-02T09:00:00", 1, 1, "Ancien");
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.screen->allTransactions().size() == 1; }, 10000));
    EXPECT_TRUE(s.screen->visibleTransactions().isEmpty()) << "stored, not shown in March";
    s.screen->chooseMonth(QDate(2026, 2, 1));
    // No wait is needed: the row is already stored, and choosing its month only filters what the
    // page holds.
    ASSERT_EQ(s.screen->visibleTransactions().size(), 1);
    s.server.call("DELETE", QStringLiteral("/transaction/%1").arg(february), {}, s.token);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.screen->allTransactions().isEmpty(); }, 10000));
}

TEST(TransactionListScreen, TheWalletSheetOpensItAsAPageOfThatWallet)
{
    ListSession s;
    s.loadWallets();
    // A plain first page gives the router something for the list to be pushed over.
    s.show<QWidget>([] { return new QWidget; });
    auto task = openTransactionListScreen(3);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return s.router->topRouteName() == QStringLiteral("transaction-list"); }, 5000));
    auto* list = qobject_cast<TransactionListScreen*>(s.view->currentPage());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->walletFilter(), 3);
    EXPECT_TRUE(list->showsWalletCard());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isListLoading(); }, 10000));
    // With a wallet selected the empty text names it, in place of the sentence about the month.
    EXPECT_EQ(list->emptyTitle(), QStringLiteral("Aucune transaction pour Épargne"));
    s.router->pop();
}

TEST(TransactionListScreen, ThePlannedCardScrollsWithTheRowsAndTheTourPointsAtTheFirstRow)
{
    ListSession s;
    s.seed();
    // Twelve more rows, so that the content is taller than the 600 pixel window and there is
    // something to scroll.
    for (int i = 0; i < 12; ++i)
        s.add(100 + i, "2026-03-10T08:00:00", 1, 1, QStringLiteral("Pain %1").arg(i));
    TransactionListScreen::setUpcomingCardBuilder([](std::optional<qint64>, QWidget* parent) -> QWidget* {
        auto* card = new QWidget(parent);
        card->setObjectName(QStringLiteral("plannedCard"));
        card->setFixedHeight(90);
        return card;
    });
    // The builder is static and would reach the pages of later tests. The guard removes it also
    // when a fatal check leaves the test early.
    const auto unset = qScopeGuard([] { TransactionListScreen::setUpcomingCardBuilder({}); });
    s.open(std::nullopt);
    QListView* list = s.screen->list();
    // A fixed size keeps the checks on height and scrolling independent of the host's default
    // window.
    list->window()->resize(900, 600);
    auto* card = s.screen->findChild<QWidget*>(QStringLiteral("plannedCard"));
    auto* anchor = s.screen->findChild<QWidget*>(QStringLiteral("tuto-list-first-row"));
    ASSERT_NE(card, nullptr);
    ASSERT_NE(anchor, nullptr);
    // Only a child of the viewport moves with its content; one laid over the list would stay in
    // place.
    EXPECT_TRUE(list->viewport()->isAncestorOf(card));
    EXPECT_FALSE(card->isWindow());
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->isVisible() && anchor->isVisible(); }, 5000));
    // Index 0 is the card, 1 the day's heading and 2 the first transaction.
    EXPECT_EQ(anchor->geometry().top(), list->visualRect(s.screen->entries()->index(2)).top())
        << "the first row of the first day, after the card and the day's title";
    const auto cardTop = [&] { return card->mapTo(list->viewport(), QPoint()).y(); };
    EXPECT_GT(anchor->geometry().top(), cardTop() + card->height());
    // The tour has to point at one row, so the anchor must be far smaller than the list.
    EXPECT_LT(anchor->height(), list->viewport()->height() / 2);

    const int before = cardTop();
    list->verticalScrollBar()->setValue(40);
    // The scroll bar counts in pixels, so a value of 40 moves the card up by exactly 40.
    EXPECT_EQ(cardTop(), before - 40) << "the card scrolls with the rows";
}

TEST(TransactionListScreen, WalletChipsShowTheirLogoAndSurviveTheirOwnClick)
{
    ListSession s;
    s.seed();
    s.open(std::nullopt);
    // A QPointer, because choosing a wallet rebuilds the chips: it turns null when the clicked one
    // is deleted.
    QPointer<QWidget> chip = s.screen->findChild<QWidget*>(QStringLiteral("walletChip1"));
    ASSERT_NE(chip, nullptr);
    EXPECT_NE(chip->findChild<WalletIcon*>(), nullptr);
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_EQ(s.screen->walletFilter(), 1);
    EXPECT_TRUE(chip) << "the clicked chip goes after its handler";
    // Lets the event loop run the deferred deletion, so that the lookup below finds the new chip
    // and not the old one.
    QTest::qWait(1);
    auto* selected = s.screen->findChild<QWidget*>(QStringLiteral("walletChip1"));
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->isVisible());
    auto* walletCard = s.screen->findChild<QWidget*>(QStringLiteral("walletCard"));
    ASSERT_TRUE(s.screen->showsWalletCard());
    EXPECT_NE(walletCard->findChild<WalletIcon*>(), nullptr);
}

TEST(TransactionListScreen, WalletChipsWrapToTheNextLineInANarrowWindow)
{
    ListSession s;
    s.seed();
    s.open(std::nullopt);
    // Too narrow for the four chips side by side. They are laid out again later, hence the wait
    // for the last to stand below the first.
    s.host.window.resize(340, 700);
    auto* row = s.screen->findChild<QWidget*>(QStringLiteral("tuto-list-wallets"));
    ASSERT_NE(row, nullptr);
    const QList<QAbstractButton*> chips = row->findChildren<QAbstractButton*>();
    ASSERT_EQ(chips.size(), 4); // "All" and three wallets
    ASSERT_TRUE(QTest::qWaitFor([&] { return chips.last()->y() > chips.first()->y(); }, 5000));
    // Wrapping is not enough: the row must also have grown, or the second line would be cut off.
    for (const QAbstractButton* chip : chips)
        EXPECT_TRUE(row->rect().contains(chip->geometry())) << chip->objectName().toStdString();
}

TEST(TransactionListScreen, APageClosedWhileTheKeyringAnswersTakesNothingFromTheAnswer)
{
    ListSession s;
    MemorySecureStorage& keyring = *s.host.platform->secureStorage;
    keyring.values.remove(QStringLiteral("user_id"));
    // The delay holds each read open long enough for the page to be deleted in the middle of one.
    keyring.readDelayMs = 150;
    // Built directly on the window, because open() would wait for the end of a load that this test
    // has to interrupt.
    QPointer<TransactionListScreen> screen = new TransactionListScreen(std::nullopt, &s.host.window);
    screen->show();
    // The start finds no user and the load asks again: the page closes while it waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyring.reads >= 2; }, 5000));
    delete screen.data();
    // Longer than the 150 ms of a read, so the pending answer arrives after the deletion; code
    // that then touched the page would use freed memory.
    QTest::qWait(400);
    EXPECT_TRUE(screen.isNull());
}

// The page fetches the wallets it lacks; a session that ended meanwhile takes nothing from them.
TEST(TransactionListScreen, WalletsThatArriveAfterTheSessionEndedAreDropped)
{
    ListSession s;
    // One script per request, in order: 600 ms for the page's own fetch and 700 ms for the one
    // made by the test below. No wallets are loaded beforehand, so that the page lacks them.
    s.server.script({{"method", "GET"}, {"path", "/wallet/user/1"}, {"delayMs", 600}});
    s.server.script({{"method", "GET"}, {"path", "/wallet/user/1"}, {"delayMs", 700}});
    s.open(std::nullopt);
    // Ends the session while the page's fetch is still waiting for its answer.
    SessionGeneration::bump();
    // Served after the page's request, so answered after it.
    runTask(WalletService().getUserWallets(1));
    // Gives the page's handler a last chance to store the wallets, so an empty provider means that
    // they were dropped and not merely late.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ProviderContainer::current().notifier(walletsProvider)->hasData());
}

// Opens both sheets with Return, moves with the arrows, and checks that the focus goes back to the
// button that opened them.
TEST(TransactionListScreen, TheMonthPickerAndTheCalendarAnswerTheArrowsAndEscape)
{
    ListSession s;
    s.host.platform->clock->current =
        QDateTime(QDate(2026, 1, 20), QTime(10, 0), s.host.platform->clock->zone);
    s.open(std::nullopt);
    KeyboardProbe keys(&s.host.window);
    auto* pill = s.screen->findChild<QWidget*>(QStringLiteral("tuto-list-month"));
    ASSERT_NE(pill, nullptr);
    pill->setFocus(Qt::TabFocusReason);
    keys.press(Qt::Key_Return);
    QList<ModalLayer*> layers;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !(layers = ModalLayer::openOn(&s.host.window)).isEmpty(); }, 5000));
    QWidget* months = qobject_cast<ZelkSheet*>(layers.last())->content();
    const QList<QWidget*> rows = months->findChildren<QWidget*>(QStringLiteral("monthRow"));
    ASSERT_EQ(rows.size(), 25);
    ASSERT_TRUE(keys.waitFocusOn(rows[1])) << "the month shown";
    EXPECT_EQ(keys.walkTabs(months).report(), "");
    // Walking the tabs moved the focus, so it is put back on January before the arrows are tried;
    // one step then reaches December 2025.
    rows[1]->setFocus(Qt::TabFocusReason);
    keys.pickWithArrows(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.screen->monthFilter() == QDate(2025, 12, 1); }, 5000));
    ASSERT_TRUE(keys.waitFocusOn(pill)) << "back to the opener";

    auto* calendarButton = s.screen->findChild<QWidget*>(QStringLiteral("tuto-list-calendar"));
    ASSERT_NE(calendarButton, nullptr);
    calendarButton->setFocus(Qt::TabFocusReason);
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !(layers = ModalLayer::openOn(&s.host.window)).isEmpty(); }, 5000));
    QWidget* calendar = qobject_cast<ZelkSheet*>(layers.last())->content();
    // Finds the cell anew on each call, as choosing a day replaces the cells.
    auto day = [&](int d) { return calendar->findChild<QWidget*>(QStringLiteral("calendarDay%1").arg(d)); };
    // Picking December above made its first day the selected one.
    ASSERT_TRUE(keys.waitFocusOn(day(1))) << "the selected day";
    EXPECT_EQ(keys.walkTabs(calendar).report(), "");
    day(1)->setFocus(Qt::TabFocusReason);
    keys.press(Qt::Key_Right);
    EXPECT_EQ(KeyboardProbe::focus(), day(2));
    keys.press(Qt::Key_Down);
    // Right goes one day on, from 1 to 2; Down goes one week on, from 2 to 9.
    EXPECT_EQ(KeyboardProbe::focus(), day(9));
    keys.press(Qt::Key_Return);
    EXPECT_EQ(s.screen->calendarDay(), QDate(2025, 12, 9));
    // The sheet rebuilt itself around the new day, which keeps the focus.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Compared by name and not by pointer, as the cell is a new widget; while the sheet is
            // rebuilt there may be no focus at all, hence the null check.
            QWidget* f = KeyboardProbe::focus();
            return f && f->isVisible() && f->objectName() == QStringLiteral("calendarDay9");
        },
        5000));
    keys.press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ModalLayer::openOn(&s.host.window).isEmpty(); }, 5000));
    EXPECT_TRUE(keys.waitFocusOn(calendarButton));
}
