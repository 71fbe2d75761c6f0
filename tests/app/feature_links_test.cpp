// The application joins the features' screens at start-up: what home, the
// profile and the budget block open are the real screens, not their stand-ins; the wallets page
// and the assistant get their links to goals, transactions and budget, and the
// planning tab its links to the budget, goal and subscription pages.
#include "app/feature_links.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "features/ask_zelk/services/ask_zelk_links.h"
#include "features/auth/screens/privacy_policy.h"
#include "features/budget/services/budget_transactions_links.h"
#include "features/goals/widgets/home_goals_strip.h"
#include "features/home/services/home_pages.h"
#include "features/places/screens/place_picker_screen.h"
#include "features/places/widgets/place_mini_map.h"
#include "features/planning/services/planning_links.h"
#include "features/profile/utils/profile_destinations.h"
#include "features/transactions/screens/widgets/upcoming_transaction_row.h"
#include "features/transactions/widgets/export_transactions_sheet.h"
#include "features/transactions/widgets/transaction_details_sheet.h"
#include "features/tutorial/screens/help_center_screen.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/wallets/screens/add_wallet_screen.h"
#include "features/wallets/services/wallet_links.h"
#include "support/layer_host.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Takes the HomePages by shared_ptr value, so the coroutine frame keeps it alive for as long as
// the add-wallet screen is awaited. The context is a raw pointer, so the window behind it has to
// outlive the screen.
QCoro::Task<void> addWallet(std::shared_ptr<HomePages> pages, QWidget* context)
{
    co_await pages->addWallet(context);
}
} // namespace

TEST(FeatureLinks, HomeAndTheBudgetBlockOpenTheRealScreens)
{
    // Declared first and so destroyed last: the window and platform doubles outlive every widget
    // and container made below.
    LayerHost host;
    auto container = std::make_shared<ProviderContainer>();
    // Made current before the install, and the same object is then handed to it, so a link that
    // looks up the current container and one that uses the argument meet the same providers.
    ProviderContainer::setCurrent(container);
    FeatureLinks::install(*container);

    const std::shared_ptr<HomePages> pages = container->read(homePagesProvider);
    std::unique_ptr<QWidget> strip(pages->goalsStrip(false));
    EXPECT_NE(qobject_cast<HomeGoalsStrip*>(strip.get()), nullptr);

    // Detached because the task ends only with the screen, which nothing here closes; awaiting it
    // would block the test. The next line runs the event loop until the screen appears under the
    // window, for five seconds at most.
    startDetached(addWallet(pages, &host.window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.window.findChild<AddWalletScreen*>() != nullptr; }, 5000));
    Transaction saved;
    saved.id = 4;
    startDetached(pages->showTransactionDetails(&host.window, saved, QStringLiteral("fr"), {}, {}));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return host.window.findChild<TransactionDetailsSheet*>() != nullptr; }, 5000));

    const BudgetTransactionsLinks& budget = BudgetTransactionsLinks::current();
    EXPECT_TRUE(budget.editTransaction && budget.openPlannedList && budget.plannedRow);
    RecurringTransaction planned;
    // Built outside any list with an empty callback, since only the widget's type matters here;
    // the test owns it, like the strip.
    std::unique_ptr<QWidget> row(budget.plannedRow(planned, QStringLiteral("fr"), true, [] {}));
    EXPECT_NE(qobject_cast<UpcomingTransactionRow*>(row.get()), nullptr);

    const WalletLinks& wallets = WalletLinks::current();
    // These links are only checked for being set, not called. One unset link makes the whole chain
    // false.
    EXPECT_TRUE(wallets.reservedByWallet && wallets.watchReserved && wallets.loadReserved &&
                wallets.hasTransactions && wallets.addInterest);
    EXPECT_TRUE(AskZelkLinks::current().createBudget);
    const PlanningLinks& planning = PlanningLinks::current();
    EXPECT_TRUE(planning.openBudgetForm && planning.openBudgetHistory && planning.openBudgetDetail &&
                planning.openGoalForm && planning.openGoalDetail && planning.goalRing &&
                planning.goalFeasibility && planning.openSubscriptionDetail && planning.subscriptionLogo);

    // The widgets go while the container they were built under is still current; only then does an
    // empty one take its place, so the next test starts without these links' providers.
    strip.reset();
    row.reset();
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
}

TEST(FeatureLinks, PlacesHelpAndTheSecurityEntriesAreJoined)
{
    LayerHost host;
    auto container = std::make_shared<ProviderContainer>();
    ProviderContainer::setCurrent(container);
    FeatureLinks::install(*container);

    EXPECT_TRUE(PlacePickerScreen::mapPicker()) << "the place picker offers the map";
    Transaction spent;
    spent.id = 3;
    Place bakery;
    bakery.name = QStringLiteral("Boulangerie du Lac");
    bakery.latitude = -18.9142;
    bakery.longitude = 47.5198;
    spent.place = bakery;
    // No event loop runs before the search below, so the map has to exist once the constructor
    // returns.
    TransactionDetailsSheet details({.transaction = spent});
    EXPECT_NE(details.findChild<PlaceMiniMap*>(), nullptr) << "the details sheet draws the place's map";

    const std::optional<ProfileDestinations::Destination> guide =
        ProfileDestinations::find(QStringLiteral("zelk_guide"));
    // An assertion rather than an expectation, because the optional is dereferenced on the next
    // line.
    ASSERT_TRUE(guide);
    std::unique_ptr<QWidget> help(guide->build());
    EXPECT_NE(qobject_cast<HelpCenterScreen*>(help.get()), nullptr);
    using Presentation = ProfileDestinations::Presentation;
    // Keys stay plain C strings so that a failure message can print them; the loop converts them
    // for the lookup. Only the presentation is compared, no screen is built.
    const std::pair<const char*, Presentation> security[] = {{"app_lock", Presentation::Sheet},
                                                             {"change_password", Presentation::Sheet},
                                                             {"connected_devices", Presentation::Sheet},
                                                             {"two_factor_auth", Presentation::Page}};
    for (const auto& [key, presentation] : security) {
        const auto destination = ProfileDestinations::find(QString::fromLatin1(key));
        ASSERT_TRUE(destination) << key;
        EXPECT_EQ(destination->presentation, presentation) << key;
    }
    // Privacy & Security leaves for the web site's privacy page in the system browser.
    const auto privacy = ProfileDestinations::find(QStringLiteral("privacy_security"));
    ASSERT_TRUE(privacy);
    EXPECT_EQ(privacy->presentation, Presentation::External);
    privacy->run(&host.window);
    // Equality of the whole list: exactly one address, recorded by the test platform's launcher
    // before run() returned.
    EXPECT_EQ(host.platform->urlLauncher->opened, QList<QUrl>{PrivacyPolicy::address()});
    // The export sheet belongs to transactions; it opens over the profile.
    const auto exporting = ProfileDestinations::find(QStringLiteral("export_transactions"));
    ASSERT_TRUE(exporting);
    EXPECT_EQ(exporting->presentation, Presentation::External);
    exporting->run(&host.window);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return host.window.findChild<ExportTransactionsSheet*>() != nullptr; }, 5000));

    // Every guide shows its action but those without one.
    QStringList without;
    for (const HelpGuide& each : allHelpGuides())
        if (!each.open)
            without.append(each.id);
    // List equality also checks order, so a new guide without an action has to be added here at
    // its place in allHelpGuides().
    EXPECT_EQ(without, QStringList({"reminders", "security", "my_data", "faq"}));
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
}
