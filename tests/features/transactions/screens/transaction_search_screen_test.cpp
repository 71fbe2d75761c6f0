/*
 * Drives the transaction search screen through typed text, mouse clicks and keys, on data that a
 * HistorySession puts on its test server. Tests add rows first, show the screen and wait for
 * isLoading to turn false, because the search works on loaded rows. From there the typed query
 * decides the body state (hint, results, empty or error) and the list entries, in which day
 * headings sit between the transactions. Opening a row is checked through the session's router and
 * the edit page it shows.
 */
#include "core/providers/hide_amounts_notifier.h"
#include "features/transactions/screens/edit_transaction_screen.h"
#include "features/transactions/screens/transaction_search_screen.h"
#include "features/transactions/widgets/transaction_entries_model.h"
#include "history_session.h"
#include "support/keyboard_probe.h"
#include "support/qt_printers.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_load_error.h"

#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>

namespace {
// Flattens the list into text, so that one comparison covers order, grouping and wording. A
// heading becomes "# Hier", and a transaction becomes "title | subtitle | trailing", with its
// trailing parts joined by a space.
QStringList shownLines(const TransactionSearchScreen* screen)
{
    QStringList lines;
    for (const TransactionEntry& entry : screen->entries()->entries()) {
        if (entry.kind == TransactionEntry::Kind::heading)
            lines.append(QStringLiteral("# ") + entry.title);
        else
            lines.append(entry.title + QStringLiteral(" | ") + entry.subtitle + QStringLiteral(" | ") +
                         entry.trailing.join(u' '));
    }
    return lines;
}
} // namespace

TEST(TransactionSearchScreen, ResultsFollowTheQueryAsTyped)
{
    // The expected headings depend on the date: they hold only while the screen takes 14 March
    // 2026 as today. The third row has no description, so its category, Santé, becomes the title
    // and its subtitle keeps just the account.
    HistorySession s;
    s.add(12000, "2026-03-14T08:00:00", 1, 1, "Café du matin");
    s.add(112000, "2026-03-13T09:00:00", 2, 6, "Prime");
    s.add(450, "2026-03-01T09:00:00", 1, 4);
    auto* screen = s.show<TransactionSearchScreen>([] { return new TransactionSearchScreen; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isLoading(); }, 10000));
    EXPECT_EQ(screen->bodyState(), QStringLiteral("hint"));
    // Negative amounts are shown with the minus sign U+2212, so an ASCII hyphen in the expected
    // lines would not match.
    const QString minus = QString(QChar(0x2212));

    // "12 000" also finds Prime because the amount is matched as a piece of text: "112 000"
    // contains it. "cafe" and "SANTE" show that accents and case are ignored, and "health" finds
    // Santé by a word that its shown line does not contain. A query of spaces counts as no query
    // and gives the hint, not the full list.
    const struct {
        QString query;
        QString state;
        QStringList lines;
    } cases[] = {
        {"cafe",
         "results",
         {"# Aujourd'hui", "Café du matin | Alimentation • Espèces | " + minus + "12 000 MGA"}},
        {"12 000",
         "results",
         {"# Aujourd'hui", "Café du matin | Alimentation • Espèces | " + minus + "12 000 MGA", "# Hier",
          "Prime | Salaire • Mobile Money | +112 000 MGA"}},
        {"SANTE", "results", {"# dimanche 1 mars", "Santé | Espèces | " + minus + "450 MGA"}},
        {"health", "results", {"# dimanche 1 mars", "Santé | Espèces | " + minus + "450 MGA"}},
        {"mobile", "results", {"# Hier", "Prime | Salaire • Mobile Money | +112 000 MGA"}},
        {"   ", "hint", {}},
        {"loyer", "empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        // Without the clear, each query would be appended to the previous one. The checks follow
        // the typing with no wait, so filtering has to be finished by the time the last key has
        // been handled.
        screen->searchField()->clear();
        QTest::keyClicks(screen->searchField(), c.query);
        EXPECT_EQ(screen->bodyState(), c.state);
        EXPECT_EQ(shownLines(screen), c.lines);
    }

    // Hiding amounts masks the sign as well as the digits and leaves the currency. The last entry
    // is read because the first one is a day heading.
    runTask(ProviderContainer::current().notifier(hideAmountsProvider)->set(true));
    screen->searchField()->setText(QStringLiteral("prime"));
    EXPECT_EQ(screen->entries()->entries().last().trailing, QStringList{"•••••• MGA"});
}

TEST(TransactionSearchScreen, AResultOpensTheEditPageAndTheSearchReloadsWhenItCloses)
{
    HistorySession s;
    const qint64 id = s.add(2500, "2026-03-14T08:00:00", 1, 2, "Taxi");
    auto* screen = s.show<TransactionSearchScreen>([] { return new TransactionSearchScreen; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isLoading(); }, 10000));
    QTest::keyClicks(screen->searchField(), "taxi");
    ASSERT_EQ(screen->results().size(), 1);
    // Index 0 is the day heading, so the only result is at index 1. The click goes to the viewport
    // because visualRect gives viewport coordinates.
    const QModelIndex row = screen->entries()->index(1);
    QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, {},
                      screen->list()->visualRect(row).center());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return s.router->topRouteName() == QStringLiteral("edit-transaction"); }, 5000));
    auto* edit = qobject_cast<EditTransactionScreen*>(s.view->currentPage());
    ASSERT_NE(edit, nullptr);

    // Changed elsewhere meanwhile; the search shows it once the page is closed.
    s.server.call("PATCH", QStringLiteral("/transaction/%1").arg(id), {{"description", "Taxi-brousse"}},
                  s.token);
    s.router->pop();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The list may be empty during the reload, so isEmpty is tested before first(). The
            // query "taxi" is still in the field and matches the new description too, which keeps
            // the row among the results.
            return !screen->results().isEmpty() && screen->results().first().description == "Taxi-brousse";
        },
        5000));
}

TEST(TransactionSearchScreen, AFailedLoadSearchesTheRowsKeptOnDiskElseSaysSo)
{
    HistorySession s;
    s.add(12000, "2026-03-14T08:00:00", 1, 1, "Café du matin");
    // The rows must be read before the failure is scripted, since the script answers this same
    // path with a 500. Its high count lets the later retry meet the failure too, so that the saved
    // rows are what gets searched.
    const QByteArray rows = s.server.call("GET", QStringLiteral("/transaction/user/1"), {}, s.token).body;
    s.server.script(
        {{"method", "GET"}, {"path", "/transaction/user/1"}, {"status", 500}, {"body", "{}"}, {"times", 20}});
    auto* screen = s.show<TransactionSearchScreen>([] { return new TransactionSearchScreen; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isLoading(); }, 10000));
    QTest::keyClicks(screen->searchField(), QStringLiteral("cafe"));
    EXPECT_EQ(screen->bodyState(), QStringLiteral("error")) << "a failure is not \"no results\"";
    EXPECT_EQ(screen->loadError()->message()->text(),
              QStringLiteral("Impossible de charger les transactions"));

    // The newest rows the last run kept on disk are searched, as the history shows them.
    s.host.platform->preferences->values.insert(TransactionApiService::recentCacheKey(1),
                                                QString::fromUtf8(rows));
    // The query stays in the field across the retry, so "cafe" is searched again without being
    // retyped.
    QTest::mouseClick(screen->loadError()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isLoading(); }, 10000));
    EXPECT_EQ(screen->bodyState(), QStringLiteral("results"));
    ASSERT_EQ(screen->results().size(), 1);
    EXPECT_EQ(screen->results().first().description, QStringLiteral("Café du matin"));
}

// The results with the keys alone: Down from the field goes into them, the
// arrows move from row to row past the day headings, Up from the first one goes
// back to the field, and Enter opens the row the keys are on.
TEST(TransactionSearchScreen, TheResultsAnswerTheKeysAndEnterOpensTheRowOfTheKeys)
{
    // Two days give the entries heading, Taxi, heading, Taxi-brousse, so moving between the
    // results means going from index 1 to index 3.
    HistorySession s;
    s.add(2500, "2026-03-14T08:00:00", 1, 2, "Taxi");
    s.add(30000, "2026-03-13T08:00:00", 1, 2, "Taxi-brousse");
    auto* screen = s.show<TransactionSearchScreen>([] { return new TransactionSearchScreen; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isLoading(); }, 10000));
    KeyboardProbe keys(&s.host.window);
    ASSERT_TRUE(keys.activate());
    ASSERT_TRUE(keys.waitFocusOn(screen->searchField()));
    keys.type(QStringLiteral("taxi"));
    ASSERT_EQ(screen->results().size(), 2);
    // With no current row this gives an empty string, which makes a comparison fail without
    // reading an entry at an invalid index.
    const auto currentTitle = [&] {
        const QModelIndex current = screen->list()->currentIndex();
        return current.isValid() ? screen->entries()->entryAt(current.row()).title : QString();
    };

    keys.press(Qt::Key_Down);
    ASSERT_EQ(KeyboardProbe::focus(), screen->list()) << KeyboardProbe::focusName();
    EXPECT_EQ(currentTitle(), QStringLiteral("Taxi"));
    keys.press(Qt::Key_Down);
    EXPECT_EQ(currentTitle(), QStringLiteral("Taxi-brousse")) << "past the heading of yesterday";
    keys.press(Qt::Key_Up);
    EXPECT_EQ(currentTitle(), QStringLiteral("Taxi"));
    keys.press(Qt::Key_Up);
    ASSERT_EQ(KeyboardProbe::focus(), screen->searchField()) << KeyboardProbe::focusName();

    // The first Down enters the list on Taxi and the second moves to Taxi-brousse. Opening the
    // second result proves that Enter follows the current row and does not just take the first
    // match.
    keys.press(Qt::Key_Down);
    keys.press(Qt::Key_Down);
    keys.press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return s.router->topRouteName() == QStringLiteral("edit-transaction"); }, 5000));
    auto* edit = qobject_cast<EditTransactionScreen*>(s.view->currentPage());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->descriptionField()->toPlainText(), QStringLiteral("Taxi-brousse"));
}
