// The application joins the features' screens at start-up: what home and the
// budget block open are the real screens, not their stand-ins.
#include "app/feature_links.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "features/budget/screens/widgets/budget_transactions_links.h"
#include "features/goals/widgets/home_goals_strip.h"
#include "features/home/services/home_pages.h"
#include "features/transactions/screens/widgets/upcoming_transaction_row.h"
#include "features/wallets/screens/add_wallet_screen.h"
#include "support/layer_host.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
QCoro::Task<void> addWallet(std::shared_ptr<HomePages> pages, QWidget* context)
{
    co_await pages->addWallet(context);
}
} // namespace

TEST(FeatureLinks, HomeAndTheBudgetBlockOpenTheRealScreens)
{
    LayerHost host;
    auto container = std::make_shared<ProviderContainer>();
    ProviderContainer::setCurrent(container);
    FeatureLinks::install(*container);

    const std::shared_ptr<HomePages> pages = container->read(homePagesProvider);
    std::unique_ptr<QWidget> strip(pages->goalsStrip(false));
    EXPECT_NE(qobject_cast<HomeGoalsStrip*>(strip.get()), nullptr);

    startDetached(addWallet(pages, &host.window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.window.findChild<AddWalletScreen*>() != nullptr; }, 5000));

    const BudgetTransactionsLinks& budget = BudgetTransactionsLinks::current();
    EXPECT_TRUE(budget.editTransaction && budget.openPlannedList && budget.plannedRow);
    RecurringTransaction planned;
    std::unique_ptr<QWidget> row(budget.plannedRow(planned, QStringLiteral("fr"), true, [] {}));
    EXPECT_NE(qobject_cast<UpcomingTransactionRow*>(row.get()), nullptr);

    strip.reset();
    row.reset();
    ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
}
