// The home dashboard with a month of activity, its widgets sheet, the
// quick-add chooser and the panel shown when no account could be loaded.
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "features/home/screens/home_screen.h"
#include "features/home/widgets/home_widgets_sheet.h"
#include "features/home/widgets/quick_add_sheet.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/platform_doubles.h"
#include "support/signed_in.h"

#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Builds wallets and transactions in memory and places them where home looks for them, so that the
// dashboard can be captured without a server. seedHome has to run before the application opens: it
// fills the wallets provider, the recent-transactions cache and today's list, or leaves them
// unfilled for the load error. The sheets are opened from a zero-delay timer, once the event loop
// runs again. The checks then wait for the widget or content they expect, as home settles some
// time after it is opened.
Wallet wallet(qint64 id, const QString& name, const QString& icon, double balance,
              std::optional<qint64> order, bool savings = false,
              const QString& devise = QStringLiteral("MGA"))
{
    Wallet w;
    w.id = id;
    w.userId = 1;
    w.name = name;
    w.devise = devise;
    w.montant = balance;
    w.status = QStringLiteral("active");
    w.isEpargne = savings;
    w.homeOrder = order;
    WalletCategory category;
    category.icon = icon;
    // The same name in both languages, so wallet names read alike in the French and English
    // variants.
    category.value = {{QStringLiteral("fr"), name}, {QStringLiteral("en"), name}};
    // Shared and const: copies of the wallet, such as the one inside each transaction, point to
    // the same category.
    w.category = std::make_shared<const WalletCategory>(category);
    return w;
}

// Makes one transaction. The amount is positive for spending and income alike; only the category's
// type tells them apart.
Transaction row(qint64 id, const Wallet& from, double amount, int daysAgo, int hour, const char* fr,
                const char* en, bool income = false, const QString& description = {})
{
    const QTimeZone zone("Indian/Antananarivo");
    Transaction t;
    t.id = id;
    t.userId = 1;
    t.montant = amount;
    t.walletId = from.id;
    t.wallet = from;
    // Counted back from a fixed day in a fixed time zone, so the data does not depend on when or
    // where the pictures are taken. For example, 12 days ago at hour 9 is 2 March 2026, 09:15.
    t.dateTransaction = QDateTime(QDate(2026, 3, 14).addDays(-daysAgo), QTime(hour, 15), zone);
    t.dateCreation = t.dateTransaction;
    // Without a text the field keeps its default instead of being set to an empty string.
    if (!description.isEmpty())
        t.description = description;
    TransactionType type;
    t.type = type;
    TransactionCategory category;
    // The row's id doubles as the category's id, so two rows named "Alimentation", 12 and 15, have
    // separate categories.
    category.id = id;
    category.type = income ? QStringLiteral("income") : QStringLiteral("expense");
    category.value = {{QStringLiteral("fr"), QString::fromUtf8(fr)},
                      {QStringLiteral("en"), QString::fromUtf8(en)}};
    t.categorie = category;
    return t;
}

// The state home opens with: no server answers (the address leads nowhere),
// so what shows is what the caches gave.
void seedHome(bool withWallets = true)
{
    pointAt(QStringLiteral("http://127.0.0.1:9"));
    // The same user 1 that the wallets, the transactions and the cache entries below are filed
    // under.
    if (auto* storage = dynamic_cast<MemorySecureStorage*>(Platform::current().secureStorage.get()))
        storage->values.insert(QStringLiteral("user_id"), QStringLiteral("1"));
    // These caches are static and would carry rows over from an earlier screenshot. They are
    // cleared before the early return, so the load-error page starts empty too.
    TransactionApiService::clearMemoryCaches();
    if (!withWallets)
        return;
    ProviderContainer& c = ProviderContainer::current();
    // Orders 0 to 4 fix the sequence of the accounts. The savings and euro wallets are there to be
    // left out of the main total, which the dashboard check verifies.
    const Wallet cash = wallet(1, QStringLiteral("Espèces"), QStringLiteral("cash"), 152300, 0);
    const Wallet mobile = wallet(2, QStringLiteral("MVola"), QStringLiteral("mvola"), 842500.5, 1);
    const Wallet bank = wallet(3, QStringLiteral("BNI"), QStringLiteral("bank"), 2350000, 2);
    const Wallet savings = wallet(4, QStringLiteral("Épargne"), QStringLiteral("savings"), 1500000, 3, true);
    const Wallet euro = wallet(5, QStringLiteral("Compte EUR"), QStringLiteral("bank"), 420.75, 4, false,
                               QStringLiteral("EUR"));
    c.notifier(walletsProvider)->setWallets({cash, mobile, bank, savings, euro});
    // Oldest first, from 12 days ago to yesterday, so all the rows fall within March 2026.
    const QList<Transaction> older = {
        row(10, bank, 1800000, 12, 9, "Salaire", "Salary", true),
        row(11, bank, 650000, 11, 10, "Logement", "Housing"),
        row(12, mobile, 120000, 9, 18, "Alimentation", "Food", false, QStringLiteral("Shoprite")),
        row(13, cash, 45000, 6, 12, "Transport", "Transport"),
        row(14, mobile, 89000, 4, 19, "Loisirs", "Leisure", false, QStringLiteral("Cinéma")),
        row(15, cash, 32000, 2, 8, "Alimentation", "Food", false, QStringLiteral("Marché")),
        row(16, bank, 150000, 1, 11, "Santé", "Health", false,
            QStringLiteral("Pharmacie de garde, ordonnance et vitamines")),
    };
    // Past rows go into the recent-transactions cache; today's go to their own notifier below, not
    // into this cache.
    for (const Transaction& t : older)
        TransactionApiService::upsertRecentTransaction(1, t);
    const QList<Transaction> today = {
        row(20, cash, 12500, 0, 9, "Transport", "Transport", false, QStringLiteral("Taxi-be")),
        row(21, mobile, 250000, 0, 8, "Vente", "Sales", true)};
    c.notifier(todayTransactionsProvider)->setTransactions(today);
}

HomeScreen* homeOf(QWidget* app)
{
    HomeScreen* home = nullptr;
    // The predicate assigns as it searches, so home holds the screen once the wait succeeds. After
    // 5 seconds without one it is still null, which is why callers assert on it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return (home = app->findChild<HomeScreen*>()); }, 5000));
    return home;
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("home-dashboard"),
    [](const ScreenshotVariant&) {
        seedHome();
        QWidget* app = ScreenshotApp::at(QStringLiteral("/"));
        return app;
    },
    [](QWidget* app, const ScreenshotVariant&) {
        HomeScreen* home = homeOf(app);
        ASSERT_NE(home, nullptr);
        // The dashboard may exist before it is shown, so both are awaited before the content and
        // the summary are read.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                auto* dashboard = home->findChild<QWidget*>(QStringLiteral("homeDashboard"));
                return dashboard && dashboard->isVisible();
            },
            5000));
        EXPECT_EQ(home->content(), HomeScreen::Content::dashboard);
        EXPECT_EQ(home->summary().currency, QStringLiteral("MGA"));
        // Cash, MVola and BNI only: 3 344 800.5 MGA. The 1 500 000 of savings and the 420.75 EUR
        // are not in it.
        EXPECT_DOUBLE_EQ(home->summary().primaryTotal(), 152300 + 842500.5 + 2350000);
    });

ZELK_SCREENSHOT(
    QStringLiteral("home-widgets-sheet"),
    [](const ScreenshotVariant&) {
        seedHome();
        QWidget* app = ScreenshotApp::at(QStringLiteral("/"));
        // Home is looked up when the timer fires, not when it is set. The sheet's task is started
        // detached, so nothing here waits for it to finish.
        QTimer::singleShot(0, app, [app] {
            if (HomeScreen* home = app->findChild<HomeScreen*>())
                startDetached(home->showHomeWidgetsSheet());
        });
        return app;
    },
    [](QWidget* app, const ScreenshotVariant&) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return app->findChild<HomeWidgetsSheet*>() != nullptr; }, 5000));
    });

ZELK_SCREENSHOT(
    QStringLiteral("home-quick-add"),
    [](const ScreenshotVariant&) {
        seedHome();
        QWidget* app = ScreenshotApp::at(QStringLiteral("/"));
        // Opened on the application itself, so unlike the widgets sheet it needs no home screen to
        // be found first.
        QTimer::singleShot(0, app, [app] { startDetached(showQuickAddSheet(app)); });
        return app;
    },
    [](QWidget* app, const ScreenshotVariant&) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return app->findChild<QuickAddSheet*>() != nullptr; }, 5000));
    });

ZELK_SCREENSHOT(
    QStringLiteral("home-accounts-load-error"),
    [](const ScreenshotVariant&) {
        // No wallets in the provider and no server to ask, which leaves home with nothing to show
        // but the error.
        seedHome(false);
        return ScreenshotApp::at(QStringLiteral("/"));
    },
    [](QWidget* app, const ScreenshotVariant&) {
        HomeScreen* home = homeOf(app);
        ASSERT_NE(home, nullptr);
        // Waits, because home only reaches this state once its attempt to load has failed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return home->content() == HomeScreen::Content::loadError; }, 5000));
    });
