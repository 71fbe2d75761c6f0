// The views over the history: the desktop transactions page with its filters
// and totals, the search with a query typed, and a wallet's transaction list.
// They open on the history kept in memory, filled here as after a fetch, and
// a server that sends the same history when they fetch it again.
#include "core/platform/crash_hooks.h"
#include "core/platform/platform_registry.h"
#include "core/platform/preferences_store.h"
#include "features/transactions/models/transaction_rows.h"
#include "features/transactions/screens/calendar_sheet.h"
#include "features/transactions/screens/desktop_transactions_screen.h"
#include "features/transactions/screens/transaction_list_screen.h"
#include "features/transactions/screens/transaction_search_screen.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/widgets/month_year_picker_sheet.h"
#include "features/transactions/widgets/transaction_entries_model.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "screenshots/checks/markup_check.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/http_peer.h"
#include "support/signed_in.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desktop_backdrop.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// The static is built on the first call and lives until the process ends, so the screens here
// share one server and one base URL. An answer set by one screen stays in place for the next:
// fillHistory() therefore sets the history route again on each call, which also undoes the 500
// that the load-error screen leaves there.
HttpPeer& peer()
{
    static HttpPeer server;
    return server;
}

// The currency is fixed to MGA here; a wallet in another one has its "devise" key overwritten
// afterwards, as the euro card does in fillHistory().
QJsonObject walletJson(qint64 id, const QString& name, double balance)
{
    return {
        {"id", id},    {"type", 1},       {"name", name},       {"dateCreation", "2025-01-01T00:00:00.000Z"},
        {"userId", 1}, {"devise", "MGA"}, {"montant", balance}, {"status", "active"}};
}

// The last argument is the category's own type, "expense" or "income". It decides the side a row
// counts on, apart from the type object that the transaction itself carries.
QJsonObject category(qint64 id, const QString& fr, const QString& en, const char* type)
{
    return {{"id", id},
            {"value", QJsonObject{{"fr", fr}, {"en", en}}},
            {"type", type},
            {"status", "active"},
            {"isGlobal", true}};
}

// A week of the demo user's operations, around 14 March 2026; with `euroCard`
// a card in euros paid for one more thing on the 14th.
void fillHistory(bool euroCard = false)
{
    const QJsonObject cash = walletJson(1, QStringLiteral("Espèces"), 150000);
    const QJsonObject mvola = walletJson(2, QStringLiteral("MVola"), 42500.5);
    const QJsonObject food = category(1, "Alimentation", "Food", "expense");
    // The same text serves as the French and the English name, so this category reads alike in
    // both variants of a picture.
    const QJsonObject transport = category(2, OutsideMarkup::kCategory, OutsideMarkup::kCategory, "expense");
    const QJsonObject salary = category(6, "Salaire", "Salary", "income");
    // The two salary rows carry this type object as well. They still count as money in because
    // their category is an "income" one, as the total expected by the first screen shows.
    const QJsonObject expense{{"id", 1},
                              {"value", QJsonObject{{"fr", "Dépense"}, {"en", "Expense"}}},
                              {"is_transfer", false},
                              {"status", "active"},
                              {"date_creation", "2025-01-01T00:00:00.000Z"}};
    const QJsonObject transfer{{"id", 3},
                               {"value", QJsonObject{{"fr", "Transfert"}, {"en", "Transfer"}}},
                               {"is_transfer", true},
                               {"status", "active"},
                               {"date_creation", "2025-01-01T00:00:00.000Z"}};
    // Newest first. An empty description and an empty {} object both mean that the row has no such
    // field, so the transfer on the 13th has neither a note nor a category, and it is the one row
    // with a receiver.
    const struct {
        int day, hour;
        double montant;
        QString description;
        QJsonObject category, wallet, receiver, type;
    } rows[] = {
        {16, 9, 350000, "Loyer", food, cash, {}, expense},
        {14, 9, 68500, "Courses du marché", food, mvola, {}, expense},
        {14, 7, 3000, OutsideMarkup::kNote, transport, cash, {}, expense},
        {13, 18, 50000, "", {}, cash, mvola, transfer},
        {13, 8, 1250000, "Salaire de mars", salary, mvola, {}, expense},
        {12, 10, 20708219.25, "Vente du terrain", salary, mvola, {}, expense},
        {11, 12, 12500, "Café Le Glacier", food, cash, {}, expense},
        {9, 17, 25000, "Essence", transport, mvola, {}, expense},
        {2, 10, 4500, "Pain et lait", food, cash, {}, expense},
    };
    QJsonArray array;
    qint64 id = 100;
    const QJsonObject card = [&] {
        QJsonObject wallet = walletJson(3, QStringLiteral("Visa"), 820);
        wallet.insert("devise", "EUR");
        return wallet;
    }();
    // The struct has no name, so its type is taken from an element: decltype gives a const
    // reference and decay strips it to the plain type a vector can hold. The copy is needed
    // because the array cannot grow by the euro row.
    std::vector<std::decay_t<decltype(rows[0])>> all(std::begin(rows), std::end(rows));
    // With this row the 14th has money out of 68500 + 3000 = 71500 MGA and of 2300.5 EUR, which
    // gives the calendar its two currency lines. It goes in last, so here the array is no longer
    // sorted by date.
    if (euroCard)
        all.push_back({14, 12, 2300.5, "Librairie", food, card, {}, expense});
    for (const auto& r : all) {
        // The table holds local hours and the server format is UTC, so each time is built in
        // Madagascar's zone and converted. Hour 7 on the 14th is 07:15 local at UTC+3 and is
        // written as 2026-03-14T04:15:00.000Z.
        const QString date =
            QDateTime(QDate(2026, 3, r.day), QTime(r.hour, 15), QTimeZone("Indian/Antananarivo"))
                .toUTC()
                .toString(Qt::ISODateWithMs);
        // The id is raised before use, so the nine rows get 101 to 109 and the euro row 110. The
        // wallet and the type are embedded whole next to their ids.
        QJsonObject row{{"id", ++id},
                        {"userId", 1},
                        {"typeId", r.type.value("id")},
                        {"montant", r.montant},
                        {"dateTransaction", date},
                        {"dateCreation", date},
                        {"walletId", r.wallet.value("id")},
                        {"wallet", r.wallet},
                        {"type", r.type}};
        // Optional keys are left out when the table has nothing for them, rather than written as
        // empty strings or objects.
        if (!r.description.isEmpty())
            row.insert("description", r.description);
        if (!r.category.isEmpty()) {
            row.insert("categorieId", r.category.value("id"));
            row.insert("categorie", r.category);
        }
        // Only the transfer gets here. Its fee of 500 is the amount that the wallet-filtered
        // screen looks for under the transfer's own amount.
        if (!r.receiver.isEmpty()) {
            row.insert("walletReceiverId", r.receiver.value("id"));
            row.insert("walletReceiver", r.receiver);
            row.insert("isFeeInternal", true);
            row.insert("fee", 500);
        }
        array.append(row);
    }
    // One byte array feeds both the server's answer and the rows kept in memory, so a later fetch
    // brings back the same history and the picture does not change with its timing.
    const QByteArray history = QJsonDocument(array).toJson(QJsonDocument::Compact);
    peer().on("GET", QStringLiteral("/transaction/user/1"), HttpPeer::json(200, history));
    // The user id 1 has to agree in four places: the route above, the "userId" of the rows, this
    // sign-in and the stored fetch below.
    signInAt(peer().baseUrl(), QStringLiteral("token"), QStringLiteral("1"));
    TransactionApiService::storeFullFetch(1, TransactionRows::read(history));
    // The card joins the wallets only when a row uses it, so the wallets and the history describe
    // the same account in both cases.
    ProviderContainer::current()
        .notifier(walletsProvider)
        ->setWallets(
            euroCard ? QList<Wallet>{Wallet::fromJson(cash), Wallet::fromJson(mvola), Wallet::fromJson(card)}
                     : QList<Wallet>{Wallet::fromJson(cash), Wallet::fromJson(mvola)});
}

// The layout makes the page a child of the backdrop, so deleting the returned root deletes both.
// Checks on such a root must look the page up with findChild, since the root itself is the
// backdrop.
QWidget* onBackdrop(QWidget* page)
{
    auto* root = new DesktopBackdrop;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(page);
    return root;
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("transactions-history"),
    [](const ScreenshotVariant&) -> QWidget* {
        fillHistory();
        return ScreenshotApp::inFrame(new DesktopTransactionsScreen, QStringLiteral("/transactions"));
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* screen = root->findChild<DesktopTransactionsScreen*>();
        ASSERT_NE(screen, nullptr);
        // Nine is the number of rows in the table without the euro one. Money in is the sum of the
        // two salary rows: 1250000 + 20708219.25 = 21958219.25. Changing a row in fillHistory()
        // means changing these texts too.
        EXPECT_EQ(screen->countText(), QStringLiteral("9"));
        EXPECT_EQ(screen->moneyInText(), QStringLiteral("21 958 219.25 MGA"));
    });

// Filtered on the cash wallet: the transfer out of it shows its fee under its amount.
ZELK_SCREENSHOT(
    QStringLiteral("transactions-history-wallet"),
    [](const ScreenshotVariant&) -> QWidget* {
        fillHistory();
        // The argument is the id of the cash wallet, the one the transfer leaves from.
        return ScreenshotApp::inFrame(new DesktopTransactionsScreen(1), QStringLiteral("/transactions"));
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        auto* screen = root->findChild<DesktopTransactionsScreen*>();
        ASSERT_NE(screen, nullptr);
        const QString fee = v.french ? QStringLiteral("+ 500 de frais") : QStringLiteral("+ 500 fee");
        bool shown = false;
        // The fee is the second trailing line of an entry. value(1) gives an empty value where
        // there is no second line, so entries without a fee are passed over and no index can run
        // out of range.
        for (const TransactionEntry& entry : screen->entries()->entries())
            shown = shown || entry.trailing.value(1) == fee;
        EXPECT_TRUE(shown);
    });

ZELK_SCREENSHOT(
    QStringLiteral("transaction-list-wallet"),
    [](const ScreenshotVariant&) -> QWidget* {
        fillHistory();
        return onBackdrop(new TransactionListScreen(1));
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* screen = root->findChild<TransactionListScreen*>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->bodyState(), QStringLiteral("list"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("transaction-search"),
    [](const ScreenshotVariant&) -> QWidget* {
        fillHistory();
        auto* screen = new TransactionSearchScreen;
        // The query is set before the screen is returned, so the picture opens with it typed.
        // "Café Le Glacier" begins with these two letters, letter case aside.
        screen->searchField()->setText(QStringLiteral("ca"));
        return screen;
    },
    [](QWidget* root, const ScreenshotVariant&) {
        // The screen is itself the root here, with no backdrop around it. findChild looks at
        // descendants only and would miss it, hence the cast.
        auto* screen = qobject_cast<TransactionSearchScreen*>(root);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->bodyState(), QStringLiteral("results"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("transaction-list"),
    [](const ScreenshotVariant&) -> QWidget* {
        fillHistory();
        // No wallet id is given, so this list is not tied to one wallet as the screen made with id
        // 1 is.
        return onBackdrop(new TransactionListScreen(std::nullopt));
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* screen = root->findChild<TransactionListScreen*>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->bodyState(), QStringLiteral("list"));
    });

// The month picker over the list: plain rows, the current month selected.
ZELK_SCREENSHOT(
    QStringLiteral("transaction-list-month-picker"),
    [](const ScreenshotVariant&) -> QWidget* {
        fillHistory();
        auto* screen = new TransactionListScreen(std::nullopt);
        QWidget* root = onBackdrop(screen);
        // The sheet opens on the next turn of the event loop, after this builder has returned the
        // root. The task is detached because nothing here can wait for the user to close the
        // sheet, and having the screen as context drops the call if the screen is deleted first.
        QTimer::singleShot(0, screen, [screen] { startDetached(screen->showMonthPicker()); });
        return root;
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        // The builder only scheduled the sheet, so it may not exist yet. The wait keeps the event
        // loop running until it does, for up to five seconds.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return root->findChild<MonthYearPickerSheet*>() != nullptr; }, 5000));
        QWidget* selected = nullptr;
        // A row without the "selected" property reads as false, so only a marked row is kept. The
        // assertion after the loop stops the check before a null row is read.
        for (QWidget* row : root->findChildren<QWidget*>(QStringLiteral("monthRow")))
            if (row->property("selected").toBool())
                selected = row;
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(selected->accessibleName(),
                  v.french ? QStringLiteral("Mars 2026") : QStringLiteral("March 2026"));
    });

// The calendar on today, whose money out is in two currencies.
ZELK_SCREENSHOT(
    QStringLiteral("transaction-list-calendar"),
    [](const ScreenshotVariant&) -> QWidget* {
        fillHistory(true);
        auto* screen = new TransactionListScreen(std::nullopt);
        QWidget* root = onBackdrop(screen);
        QTimer::singleShot(0, screen, [screen] { startDetached(screen->showCalendar()); });
        return root;
    },
    [](QWidget* root, const ScreenshotVariant& v) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return root->findChild<CalendarSheet*>() != nullptr; }, 5000));
        auto* heading = root->findChild<DeskLabel*>(QStringLiteral("calendarHeading"));
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text(),
                  v.french ? QStringLiteral("RÉSUMÉ D'AUJOURD'HUI") : QStringLiteral("TODAY'S SUMMARY"));
        // One label for MGA and one for EUR, both from the operations of the 14th.
        EXPECT_EQ(root->findChildren<DeskLabel*>(QStringLiteral("calendarCurrency")).size(), 2);
    });

// A first load that fails with nothing kept: the failure and its retry take the list's place.
ZELK_SCREENSHOT(
    QStringLiteral("transaction-list-load-error"),
    [](const ScreenshotVariant&) -> QWidget* {
        fillHistory();
        // The steps must come after fillHistory(), which fills what they empty, and before the
        // screen is made. The memory copy goes first, then the recent list kept in the
        // preferences, then the server's answer turns into a 500, which leaves the screen nothing
        // to show in place of the error.
        TransactionApiService::clearMemoryCaches();
        Platform::current().preferences->remove(TransactionApiService::recentCacheKey(1));
        peer().on("GET", QStringLiteral("/transaction/user/1"), HttpPeer::json(500, R"({"message":"boom"})"));
        return onBackdrop(new TransactionListScreen(1));
    },
    [](QWidget* root, const ScreenshotVariant&) {
        auto* screen = root->findChild<TransactionListScreen*>();
        ASSERT_NE(screen, nullptr);
        // The failure arrives through a real request to the local server, so the state is waited
        // for and not read at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->bodyState() == QStringLiteral("error"); }, 5000));
    });
