/*
 * Connects features that do not include each other by filling their hooks with functions that open
 * the real screens, sheets and widgets. FeatureLinks::install does the wiring: it overrides the
 * home pages provider in the given container and sets the other hooks on shared objects or through
 * static setters. The hooks store functions, so screens and widgets are built when a hook is
 * called and not during install. Calls that open something either return their task for the caller
 * to await or are started detached when nobody needs the result. The coroutine helpers take their
 * arguments by value, so these live as long as the coroutine does.
 */
#include "app/feature_links.h"

#include "app/help_guide_actions.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/provider_container.h"
#include "features/ask_zelk/services/ask_zelk_links.h"
#include "features/auth/screens/privacy_policy.h"
#include "features/budget/screens/budget_detail_screen.h"
#include "features/budget/screens/budget_history_screen.h"
#include "features/budget/screens/create_budget_screen.h"
#include "features/budget/services/budget_transactions_links.h"
#include "features/goals/providers/goals_providers.h"
#include "features/goals/screens/goal_form_screen.h"
#include "features/goals/screens/goal_navigation.h"
#include "features/goals/widgets/goal_allocation_sheet.h"
#include "features/goals/widgets/goal_widgets.h"
#include "features/goals/widgets/home_goals_strip.h"
#include "features/home/services/home_pages.h"
#include "features/notifications/screens/notifications_bottom_sheet.h"
#include "features/places/screens/manage_places_screen.h"
#include "features/places/screens/place_map_picker_screen.h"
#include "features/places/screens/place_picker_screen.h"
#include "features/places/widgets/place_field.h"
#include "features/places/widgets/place_mini_map.h"
#include "features/planning/services/planning_links.h"
#include "features/profile/utils/profile_destinations.h"
#include "features/reminders/screens/reminders_screen.h"
#include "features/security/screens/app_lock_settings_screen.h"
#include "features/security/screens/change_password_screen.h"
#include "features/security/screens/connected_devices_screen.h"
#include "features/security/screens/two_factor_settings_screen.h"
#include "features/security/widgets/app_lock_promo_banner.h"
#include "features/subscriptions/screens/subscription_navigation.h"
#include "features/subscriptions/widgets/home_subscriptions_strip.h"
#include "features/subscriptions/widgets/subscription_widgets.h"
#include "features/transactions/screens/edit_transaction_screen.h"
#include "features/transactions/screens/entry_form_hooks.h"
#include "features/transactions/screens/recurring_transactions_screen.h"
#include "features/transactions/screens/transaction_list_screen.h"
#include "features/transactions/screens/transaction_templates_screen.h"
#include "features/transactions/screens/widgets/upcoming_transaction_row.h"
#include "features/transactions/screens/widgets/upcoming_transactions_card.h"
#include "features/transactions/services/transaction_api_service.h"
#include "features/transactions/widgets/add_interest_sheet.h"
#include "features/transactions/widgets/export_transactions_sheet.h"
#include "features/transactions/widgets/transaction_details_sheet.h"
#include "features/tutorial/screens/help_center_screen.h"
#include "features/wallets/screens/add_wallet_screen.h"
#include "features/wallets/services/wallet_links.h"
#include "ui/navigation/forget_push.h"
#include "ui/navigation/router_provider.h"

#include <QPointer>

namespace {
// Serves the home feature's requests for pages and widgets that other features own. It holds no
// state, so one instance is as good as another.
class AppHomePages : public HomePages {
  public:
    QCoro::Task<void> showTransactionDetails(QWidget* context, Transaction transaction, QString languageCode,
                                             std::function<void()> onDelete,
                                             std::function<void()> onEdit) override
    {
        TransactionDetailsSheet::Spec spec{.transaction = std::move(transaction),
                                           .languageCode = std::move(languageCode)};
        spec.formatAmount = TransactionDetailsSheet::zelkAmount;
        return showTransactionDetailsSheet(context, spec, std::move(onDelete), std::move(onEdit));
    }
    QCoro::Task<bool> editTransaction(QWidget* context, Transaction transaction) override
    {
        // Not a coroutine: it passes on the task of the edit screen, and the caller awaits that
        // one directly.
        return openEditTransactionScreen(context, std::move(transaction));
    }
    QCoro::Task<std::optional<Wallet>> addWallet(QWidget* context) override
    {
        return AddWalletScreen::open(context);
    }
    // A coroutine itself: the sheet holds the goal by reference while it is open.
    QCoro::Task<std::optional<Goal>> reserveForGoal(QWidget* context, Goal goal) override
    {
        std::optional<Goal> updated = co_await showGoalAllocationSheet(context, goal, false);
        co_return updated;
    }
    QWidget* appLockPromoBanner() override { return new AppLockPromoBanner; }
    // These are static calls, so loading can begin before either strip widget has been built.
    void startStripLoads() override
    {
        HomeGoalsStrip::startLoading();
        HomeSubscriptionsStrip::startLoading();
    }
    QWidget* goalsStrip(bool amountsHidden) override { return new HomeGoalsStrip(amountsHidden); }
    QWidget* subscriptionsStrip(bool amountsHidden) override
    {
        return new HomeSubscriptionsStrip(amountsHidden);
    }
};

// Bridges the picker's result type to the entry form's own. An empty result means that nothing was
// chosen and stays empty; a choice is repacked with its place, so the form can tell the two apart.
QCoro::Task<std::optional<EntryFormHooks::PlaceSelection>> pickPlace(QWidget* context,
                                                                     std::optional<Place> current)
{
    // Started outside the co_await: its by-value argument must not be a temporary there.
    QCoro::Task<std::optional<PlaceSelection>> picking = showPlacePicker(context, std::move(current));
    const std::optional<PlaceSelection> chosen = co_await std::move(picking);
    if (!chosen)
        co_return std::nullopt;
    co_return EntryFormHooks::PlaceSelection{chosen->place};
}
// Fetches the wallet's transactions and reports whether there are any. The service is a local of
// the coroutine and so stays alive until the request has finished. Nothing is caught here, so an
// exception from the request reaches whoever awaits the task.
QCoro::Task<bool> walletHasTransactions(qint64 walletId)
{
    TransactionApiService transactions;
    const QList<Transaction> found = co_await transactions.getTransactionsByWallet(walletId);
    co_return !found.isEmpty();
}

// A coroutine itself: the sheet reads the wallet by reference while it is open.
QCoro::Task<std::optional<AddInterestResult>> addInterest(QWidget* context, Wallet wallet)
{
    std::optional<AddInterestResult> result = co_await AddInterestSheet::show(context, wallet);
    co_return result;
}

// Gives the wallets feature its view of goals and transactions. The lambdas look up the current
// container when they are called instead of capturing one, so they follow whichever container is
// current at that moment.
void installWalletLinks()
{
    WalletLinks& wallets = WalletLinks::current();
    wallets.reservedByWallet = [] {
        return ProviderContainer::current().read(goalsProvider).reservedByWallet();
    };
    // Narrows goal updates down to those that matter to wallets. If a wallet has 50 reserved
    // before and after an update, and the others are unchanged too, changed is not called; if 50
    // becomes 80, it is. The result of listen goes back to the caller.
    wallets.watchReserved = [](std::function<void()> changed) {
        return ProviderContainer::current().listen(
            goalsProvider, [changed = std::move(changed)](const GoalsState& before, const GoalsState& after) {
                if (before.reservedByWallet() != after.reservedByWallet())
                    changed();
            });
    };
    wallets.loadReserved = [] {
        return ProviderContainer::current().notifier(goalsProvider)->ensureLoaded();
    };
    wallets.hasTransactions = walletHasTransactions;
    wallets.addInterest = addInterest;
    // Started detached because the hook returns nothing that a caller could await.
    wallets.openTransactions = [](qint64 walletId) { startDetached(openTransactionListScreen(walletId)); };
}

// Pushes the page `build` makes under `routeName`, without waiting for it to close.
void pushPage(const QString& routeName, std::function<QWidget*()> build)
{
    // The page needs neither the route match nor the router, so both are ignored. build is moved
    // into the builder, which may run after pushPage has returned; whatever build captures must
    // therefore be held by value.
    PageBuilder builder = [build = std::move(build)](const RouteMatch&, Router&) -> QWidget* {
        return build();
    };
    forgetPush(pushRoutePage(routeName, std::move(builder)));
}

// Holds the context in a QPointer, which becomes null if the widget is destroyed, where a raw
// pointer would dangle. The budget is moved along; an empty one means that no existing budget is
// handed to the form.
QCoro::Task<void> openBudgetForm(QPointer<QWidget> context, std::optional<Budget> budget)
{
    co_await openCreateBudgetScreen(context, std::move(budget));
}

QCoro::Task<void> openGoalForm(QPointer<QWidget> context)
{
    // With a null context the task ends without opening anything. The nullopt passes no existing
    // goal to the form.
    if (context)
        co_await GoalFormScreen::open(context, std::nullopt);
}

// The planning tab shows the pages it opens as full pages ("settings-page").
void installPlanningLinks()
{
    const QString fullPage = QStringLiteral("settings-page");
    PlanningLinks& planning = PlanningLinks::current();
    planning.openBudgetForm = [](QWidget* context, std::optional<Budget> budget) {
        // The lambda is not a coroutine itself. It may return at once, because the context and the
        // budget are copied or moved into the frame of openBudgetForm.
        startDetached(openBudgetForm(context, std::move(budget)));
    };
    planning.openBudgetHistory = [] { pushPage(QString(), [] { return new BudgetHistoryScreen; }); };
    planning.openBudgetDetail = [fullPage](const BudgetStatus& status) {
        // Captures a copy of the status: the reference belongs to the caller and may be gone by
        // the time the page is built.
        pushPage(fullPage, [status] { return new BudgetDetailScreen(status); });
    };
    planning.openGoalForm = [](QWidget* context) { startDetached(openGoalForm(context)); };
    // fullPage is a local of this function, so the stored lambdas capture it by value to have it
    // after the function returns.
    planning.openGoalDetail = [fullPage](qint64 goalId) { pushGoalDetailPage(goalId, fullPage); };
    planning.goalRing = [](const Goal& goal) -> QWidget* {
        return new GoalProgressRing(goal.progress, goalAccent(goal), 64, 6, GoalBadge::of(goal, 30));
    };
    planning.goalFeasibility = [](const Goal& goal, const QString& languageCode) -> QWidget* {
        return new GoalFeasibilityBadge(goal, languageCode, true);
    };
    planning.openSubscriptionDetail = [fullPage](const QString& key) {
        pushSubscriptionDetailPage(key, fullPage);
    };
    planning.subscriptionLogo = [](const DetectedSubscription& subscription, int size) -> QWidget* {
        return new SubscriptionLogo(subscription, size);
    };
}
} // namespace

// Fills the hooks that the features call later. The given container is used for the home pages
// override alone; the remaining hooks are process-wide, and the functions behind them that need a
// container ask for the current one.
void FeatureLinks::install(ProviderContainer& container)
{
    container.overrideWith(homePagesProvider, [](Ref&) -> std::shared_ptr<HomePages> {
        return std::make_shared<AppHomePages>();
    });

    EntryFormHooks::setPlacePicker(pickPlace);
    EntryFormHooks::setPlaceField([](std::optional<Place> place, std::function<void()> onTap,
                                     std::function<void()> onClear) -> QWidget* {
        return new PlaceField(std::move(place), std::move(onTap), std::move(onClear));
    });
    PlacePickerScreen::setMapPicker(showPlaceMapPicker);
    // The map is built on request for the place being shown; the details sheet needs to know no
    // more than that it gets a widget.
    TransactionDetailsSheet::setPlaceMapBuilder(
        [](const Place& place) -> QWidget* { return new PlaceMiniMap(place, 140); });

    using ProfileDestinations::page;
    using ProfileDestinations::sheet;
    // Links profile entries, by their text key, to what they open. page and sheet take a factory
    // that makes a new widget when called, so no screen is kept from one visit to the next.
    // external takes a function that receives the context and does the opening itself. The key has
    // to match the one the profile looks up, or the entry will not find its destination.
    ProfileDestinations::set(QStringLiteral("recurring_transactions"),
                             page([] { return new RecurringTransactionsScreen(false); }));
    ProfileDestinations::set(QStringLiteral("manage_templates"),
                             page([] { return new TransactionTemplatesScreen; }));
    ProfileDestinations::set(QStringLiteral("place_manage_title"),
                             page([] { return new ManagePlacesScreen; }));
    ProfileDestinations::set(QStringLiteral("app_lock"), sheet([] { return new AppLockSettingsScreen; }));
    // A page, not a sheet: its set-up and backup-code steps are pages of the router,
    // which would open under a sheet.
    ProfileDestinations::set(QStringLiteral("two_factor_auth"),
                             page([] { return new TwoFactorSettingsScreen; }));
    ProfileDestinations::set(QStringLiteral("change_password"),
                             sheet([] { return new ChangePasswordScreen; }));
    ProfileDestinations::set(QStringLiteral("connected_devices"),
                             sheet([] { return new ConnectedDevicesScreen; }));
    ProfileDestinations::set(QStringLiteral("notifications"),
                             sheet([] { return new NotificationsBottomSheet; }));
    ProfileDestinations::set(QStringLiteral("zelk_guide"), page([] { return new HelpCenterScreen; }));
    HelpGuideActions::install();
    ProfileDestinations::set(QStringLiteral("reminders"), page([] { return new RemindersScreen; }));
    // The export sheet opens itself over the profile and says what it wrote.
    ProfileDestinations::set(QStringLiteral("export_transactions"),
                             ProfileDestinations::external([](QWidget* context) {
                                 // The sheet runs on its own, as an external destination returns
                                 // nothing to await.
                                 startDetached(ExportTransactionsSheet::show(context));
                             }));
    // The privacy page is the web site's, in the system browser.
    ProfileDestinations::set(
        QStringLiteral("privacy_security"),
        ProfileDestinations::external([](QWidget* context) { PrivacyPolicy::open(context); }));

    // The optional wallet id goes to the card unchanged, so the list screen decides whether a
    // wallet is given, and the card is created with the parent that the list passes.
    TransactionListScreen::setUpcomingCardBuilder(
        [](std::optional<qint64> walletId, QWidget* parent) -> QWidget* {
            return new UpcomingTransactionsCard(walletId, parent);
        });

    installWalletLinks();
    installPlanningLinks();
    AskZelkLinks::current().createBudget = [](QWidget* context) {
        // Nobody awaits this task. QCoro coroutines start as soon as they are called, so the form
        // opens anyway, and the attribute silences the warning about the unused variable.
        [[maybe_unused]] auto task = openCreateBudgetScreen(context);
    };

    BudgetTransactionsLinks& budget = BudgetTransactionsLinks::current();
    // Returns the task instead of detaching it, so the budget's transaction list can wait for the
    // edit to end and use its result. The transaction is taken by value and moved on.
    budget.editTransaction = [](QWidget* context, Transaction transaction) {
        return openEditTransactionScreen(context, std::move(transaction));
    };
    // The context is part of the hook's signature but is not needed here, as openPlannedList takes
    // no arguments.
    budget.openPlannedList = [](QWidget*) { UpcomingTransactionsCard::openPlannedList(); };
    budget.plannedRow = [](const RecurringTransaction& planned, const QString& languageCode, bool hideAmounts,
                           std::function<void()> onTap) -> QWidget* {
        // onTap moves into the row, so the tap handler lives with the widget and not with this
        // call.
        return new UpcomingTransactionRow(planned, languageCode, hideAmounts, std::move(onTap));
    };
}
