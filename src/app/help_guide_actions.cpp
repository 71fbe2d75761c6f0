/*
 * Fills the help guide catalogue with the action behind each guide id registered here. Small
 * factories bind a destination and a tour id into a callable that the catalogue keeps; nothing
 * opens until such a callable runs with the widget it was asked from. Guides that must handle a
 * form, or that replay no tour, have coroutines of their own instead. Ids passed to setAction are
 * the link between a guide and its action.
 */
#include "app/help_guide_actions.h"

#include "core/providers/provider_container.h"
#include "features/analytics/screens/desktop_analytics_screen.h"
#include "features/budget/screens/create_budget_screen.h"
#include "features/guided_setup/screens/guided_setup_screen.h"
#include "features/profile/screens/manage_transaction_categories_screen.h"
#include "features/transactions/screens/recurring_transactions_screen.h"
#include "features/tutorial/guides/help_guide_catalogue.h"
#include "features/tutorial/utils/tutorial_launchers.h"
#include "features/wallets/providers/wallets_notifier.h"
#include "features/wallets/screens/add_wallet_screen.h"
#include "features/wallets/screens/manage_wallets_screen.h"
#include "ui/navigation/router_provider.h"

namespace {
using Action = HelpGuideCatalogue::Action;

// The slot and tour id are captured by value, because the action runs long after install() has
// returned.
Action tab(int slot, QString tourId)
{
    return [slot, tourId](QWidget* context) { return openTabAndPlay(context, slot, tourId); };
}

// An empty segment is passed on as it is, for the guide about planning as a whole; a number names
// one section.
Action planning(std::optional<int> segment, QString tourId)
{
    return [segment, tourId](QWidget* context) { return openPlanningAndPlay(context, segment, tourId); };
}

// For screens that have a router location: the path is pushed as a route rather than built here as
// a widget.
Action route(QString location, QString tourId)
{
    return [location, tourId](QWidget* context) { return pushRouteAndPlay(context, location, tourId); };
}

// Keeps the builder, not a widget, so each run of the action can create a fresh page.
Action page(std::function<QWidget*()> builder, QString tourId)
{
    return [builder, tourId](QWidget* context) { return pushAndPlay(context, builder, tourId); };
}

// Waits for the wallet form to close and then stores its result, since the form only hands the new
// wallet back.
QCoro::Task<void> openAddWalletAndPlay(QWidget* context)
{
    std::function<QWidget*()> builder = [] { return new AddWalletScreen; };
    const std::optional<QVariant> closed =
        co_await openFormAndPlay(context, builder, QStringLiteral("add_wallet"));
    // Closing without a result, or with a value that is not a Wallet, adds nothing.
    if (closed && closed->canConvert<Wallet>())
        ProviderContainer::current().notifier(walletsProvider)->addWallet(closed->value<Wallet>());
}

// Unlike the wallet form, the value this form closes with is not used here.
QCoro::Task<void> openNewBudgetAndPlay(QWidget* context)
{
    std::function<QWidget*()> builder = [] { return new CreateBudgetScreen(std::nullopt); };
    co_await openFormAndPlay(context, builder, QStringLiteral("create_budget"));
}

// The categories screen opens over the help center, with no tour to replay.
QCoro::Task<void> openCategories(QWidget*)
{
    co_await pushRoutePage(QStringLiteral("settings-page"), [](const RouteMatch&, Router&) -> QWidget* {
        return new ManageTransactionCategoriesScreen;
    });
}
} // namespace

void HelpGuideActions::install()
{
    using HelpGuideCatalogue::setAction;
    // One action shared by the "wallets" and "savings" guides. The router is read inside the
    // builder, so the lookup happens when the page opens and not during install().
    const auto wallets = page(
        [] {
            Router* router = ProviderContainer::current().read(routerProvider).get();
            return new ManageWalletsScreen(router);
        },
        QStringLiteral("wallets"));
    setAction(QStringLiteral("setup"), [](QWidget*) { return GuidedSetupScreen::openEmbedded(); });
    // Both this guide and "balance" lead to slot 0 and replay the same "home" tour.
    setAction(QStringLiteral("home_navigation"), tab(0, QStringLiteral("home")));
    setAction(QStringLiteral("balance"), tab(0, QStringLiteral("home")));
    setAction(QStringLiteral("add_expense"),
              route(QStringLiteral("/add-expense"), QStringLiteral("add_expense")));
    setAction(QStringLiteral("add_income"),
              route(QStringLiteral("/add-income"), QStringLiteral("add_income")));
    setAction(QStringLiteral("add_transfer"),
              route(QStringLiteral("/add-transfer"), QStringLiteral("add_transfer")));
    setAction(QStringLiteral("recurring"),
              page([] { return new RecurringTransactionsScreen(false); }, QStringLiteral("recurring")));
    setAction(QStringLiteral("history"),
              route(QStringLiteral("/transactions"), QStringLiteral("transactions_list")));
    setAction(QStringLiteral("categories"), openCategories);
    setAction(QStringLiteral("wallets"), wallets);
    setAction(QStringLiteral("savings"), wallets);
    setAction(QStringLiteral("custom_wallet_types"), openAddWalletAndPlay);
    // No segment here, while the budgets, goals and subscriptions guides ask for 0, 1 and 2, each
    // with its own tour.
    setAction(QStringLiteral("planning"), planning(std::nullopt, QStringLiteral("planning")));
    setAction(QStringLiteral("budgets"), planning(0, QStringLiteral("budget")));
    setAction(QStringLiteral("budget_create"), openNewBudgetAndPlay);
    setAction(QStringLiteral("goals"), planning(1, QStringLiteral("goals")));
    setAction(QStringLiteral("subscriptions"), planning(2, QStringLiteral("subscriptions")));
    setAction(QStringLiteral("ask_zelk"), tab(1, QStringLiteral("ask_zelk")));
    setAction(QStringLiteral("analytics"),
              page([] { return new DesktopAnalyticsScreen; }, QStringLiteral("analytics")));
    setAction(QStringLiteral("preferences"), tab(4, QStringLiteral("profile")));
}
