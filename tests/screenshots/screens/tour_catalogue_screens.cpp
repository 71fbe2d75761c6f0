// Tours of the catalogue over their own screens: the home tour on the balance
// panel, the planning tour on the sidebar's goals entry, and the expense tour
// on the amount field of the expense form.
#include "core/providers/provider_container.h"
#include "features/home/screens/home_screen.h"
#include "features/transactions/providers/today_transactions_notifier.h"
#include "features/transactions/screens/add_expense_screen.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/tutorial/desk_tutorial_keys.h"
#include "features/tutorial/tours/entry_tours.h"
#include "features/tutorial/tours/planning_tours.h"
#include "features/tutorial/tours/tab_tours.h"
#include "features/tutorial/widgets/tutorial_card.h"
#include "features/tutorial/widgets/tutorial_overlay.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "screenshots/screenshot_app.h"
#include "screenshots/screenshot_registry.h"
#include "support/platform_doubles.h"
#include "support/signed_in.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
Wallet wallet(qint64 id, const QString& name, double balance)
{
    Wallet w;
    w.id = id;
    w.userId = 1;
    w.name = name;
    w.devise = QStringLiteral("MGA");
    w.montant = balance;
    w.status = QStringLiteral("active");
    w.homeOrder = id;
    return w;
}

// A signed-in user with two accounts and no server (the address leads nowhere).
void seedHome()
{
    pointAt(QStringLiteral("http://127.0.0.1:9"));
    if (auto* storage = dynamic_cast<MemorySecureStorage*>(Platform::current().secureStorage.get()))
        storage->values.insert(QStringLiteral("user_id"), QStringLiteral("1"));
    TransactionApiService::clearMemoryCaches();
    ProviderContainer& c = ProviderContainer::current();
    c.notifier(walletsProvider)
        ->setWallets(
            {wallet(1, QStringLiteral("Espèces"), 152300), wallet(2, QStringLiteral("MVola"), 842500.5)});
    c.notifier(todayTransactionsProvider)->setTransactions({});
}

// Opens the tour's desktop steps over `app` and walks them to step `index`.
void playTo(QWidget* app, const TutorialTour& tour, int index)
{
    TutorialOverlay* overlay = TutorialOverlay::open(app, tour.stepsFor(true), true);
    for (int i = 0; i <= index; ++i) {
        if (i > 0)
            overlay->next();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay->isMoving() && overlay->index() == i; }, 5000));
    }
    // The target may be laid out after the first measure: the overlay measures again
    // (slowly on a loaded machine).
    (void)QTest::qWaitFor([&] { return overlay->spotlight().has_value(); }, 15000);
}

QWidget* shown(QWidget* app)
{
    app->resize(1280, 820);
    app->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(app));
    return app;
}

void checkCard(QWidget* app, const QString& counter, const L& title)
{
    auto* overlay = app->findChild<TutorialOverlay*>();
    ASSERT_NE(overlay, nullptr);
    // Home may lay its cards out again after the tour found its control: the overlay's
    // next measure finds it anew.
    EXPECT_TRUE(QTest::qWaitFor([&] { return overlay->spotlight().has_value(); }, 15000));
    EXPECT_EQ(overlay->card()->counterText(), counter);
    EXPECT_TRUE(title.fr == overlay->card()->titleText() || title.en == overlay->card()->titleText());
}
} // namespace

ZELK_SCREENSHOT(
    QStringLiteral("tour-home-balance"),
    [](const ScreenshotVariant&) {
        seedHome();
        QWidget* app = shown(ScreenshotApp::at(QStringLiteral("/")));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return app->findChild<QWidget*>(DeskTutorialKeys::homeBalance); }, 15000));
        playTo(app, homeTour(), 11);
        return app;
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        checkCard(app, QStringLiteral("12 / 18"), homeTour().desktopSteps->at(11).title);
        EXPECT_EQ(app->findChild<TutorialOverlay*>()->card()->titleText(),
                  v.french ? QStringLiteral("Votre solde total") : QStringLiteral("Your total balance"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("tour-planning-goals"),
    [](const ScreenshotVariant&) {
        seedHome();
        QWidget* app = shown(ScreenshotApp::at(QStringLiteral("/")));
        playTo(app, planningTour(), 2);
        return app;
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        checkCard(app, QStringLiteral("3 / 4"), planningTour().steps[2].title);
        auto* overlay = app->findChild<TutorialOverlay*>();
        // A sidebar entry: the card stands on its right.
        EXPECT_GE(overlay->card()->geometry().left(), overlay->spotlight()->right());
        EXPECT_EQ(overlay->card()->titleText(),
                  v.french ? QStringLiteral("Objectifs") : QStringLiteral("Goals"));
    });

ZELK_SCREENSHOT(
    QStringLiteral("tour-expense-amount"),
    [](const ScreenshotVariant&) {
        QWidget* app =
            shown(ScreenshotApp::at(QStringLiteral("/transactions"), {QStringLiteral("/add-expense")}));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                auto* page = app->findChild<AddExpenseScreen*>();
                return page && page->isVisible();
            },
            5000));
        const EntryFormTutorialKeys keys(QStringLiteral("expense"));
        playTo(app, addExpenseTour(&keys), 0);
        return app;
    },
    [](QWidget* app, const ScreenshotVariant& v) {
        checkCard(app, QStringLiteral("1 / 9"), addExpenseTour().steps[0].title);
        EXPECT_TRUE(app->findChild<TutorialOverlay*>()->card()->bodyText().startsWith(
            v.french ? QStringLiteral("Tapez le montant") : QStringLiteral("Type the expense amount")));
    });
