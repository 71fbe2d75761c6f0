/*
 * Builds the table that ties each location to a name and to a function making its page. A builder
 * gets the match (path parameters, query parameters and the extra value) and the router, and
 * returns a new widget. Routes that read arguments have named builders, which check or convert
 * them first; the others use small lambdas. When such data is missing, a page still comes back: a
 * redirect to sign-in, the goals list, or a screen opened without it.
 */
#include "app/onboarding/language_selection_screen.h"
#include "app/onboarding/onboarding_screen.h"
#include "app/router/main_navigation_screen.h"
#include "app/router/placeholder_page.h"
#include "app/router/progress_redirect_page.h"
#include "app/router/route_arguments.h"
#include "app/splash/splash_screen.h"
#include "features/analytics/screens/desktop_analytics_screen.h"
#include "features/auth/screens/auth_entry_screen.h"
#include "features/auth/screens/complete_profile_screen.h"
#include "features/auth/screens/welcome_screen.h"
#include "features/goals/screens/goal_detail_screen.h"
#include "features/goals/screens/goals_screen.h"
#include "features/guided_setup/screens/guided_setup_screen.h"
#include "features/profile/screens/profile_screen.h"
#include "features/subscriptions/screens/subscriptions_screen.h"
#include "features/transactions/screens/add_expense_screen.h"
#include "features/transactions/screens/add_income_screen.h"
#include "features/transactions/screens/add_transfer_screen.h"
#include "features/transactions/screens/desktop_transactions_screen.h"
#include "features/transactions/screens/transaction_search_screen.h"
#include "features/wallets/screens/manage_wallets_screen.h"
#include "ui/navigation/route_table.h"

namespace {
// Target of the redirects below. The table spells the same path again for the sign-in route, so
// the two must change together.
const QString kAuthLocation = QStringLiteral("/auth");

// Fills a definition without children; a route with nested ones sets `routes` on the result, as
// appRoutes() does for goals.
RouteDefinition route(const QString& path, const QString& name, PageBuilder builder)
{
    RouteDefinition definition;
    definition.path = path;
    definition.name = name;
    definition.builder = std::move(builder);
    return definition;
}

QWidget* authPage(const RouteMatch& match, Router& router)
{
    // A registration that opened no session comes back here with the address and a notice.
    const QVariantMap extra = match.extra.toMap();
    // Without extra data toMap() gives an empty map and both texts come out empty, so an ordinary
    // visit needs no branch of its own.
    return new AuthEntryScreen(router, extra.value(QStringLiteral("email")).toString(),
                               extra.value(QStringLiteral("message")).toString());
}

QWidget* welcomePage(const RouteMatch& match, Router& router)
{
    // No extra at all means that the location was reached without its data, so the page leads to
    // sign-in. An extra that is present but wrong does not take this way: fromExtra() throws
    // RouteArgumentError.
    if (!match.extra.isValid())
        return new ProgressRedirectPage(router, kAuthLocation);
    const WelcomeRouteArguments arguments = WelcomeRouteArguments::fromExtra(match.extra);
    return new WelcomeScreen(router, arguments.firstName, arguments.userId, arguments.email,
                             arguments.isNewUser);
}

QWidget* completeProfilePage(const RouteMatch& match, Router& router)
{
    if (!match.extra.isValid())
        return new ProgressRedirectPage(router, kAuthLocation);
    // Past the check above, userId, email and firstName must be there with the right types, or
    // fromExtra() throws; lastName may be left out.
    const CompleteProfileRouteArguments arguments = CompleteProfileRouteArguments::fromExtra(match.extra);
    return new CompleteProfileScreen(router, arguments.userId, arguments.email, arguments.firstName,
                                     arguments.lastName);
}

QWidget* addExpensePage(const RouteMatch& match, Router&)
{
    // Only an expense prefill fills the form; any other extra opens it empty.
    return new AddExpenseScreen(AddExpenseScreen::prefillFrom(match.extra));
}

QWidget* goalDetailPage(const RouteMatch& match, Router&)
{
    // The id comes as text from the path: "/goals/12" opens the detail of goal 12, while a segment
    // that gives no number falls back to the goals list.
    const std::optional<int> id = parseRouteInt(match.pathParameters.value(QStringLiteral("id")));
    if (!id)
        return new GoalsScreen;
    return new GoalDetailScreen(*id);
}

QWidget* transactionsPage(const RouteMatch& match, Router&)
{
    // A location without walletId, or with one that gives no number, opens the screen with no
    // wallet chosen.
    const std::optional<int> walletId =
        parseRouteInt(match.queryParameters.value(QStringLiteral("walletId")));
    // Tests for presence, not for zero, so a parsed 0 is passed on. Naming the optional type gives
    // the two branches of ?: a common type, which a bare number and std::nullopt do not have.
    return new DesktopTransactionsScreen(walletId ? std::optional<qint64>(*walletId) : std::nullopt);
}
} // namespace

QList<RouteDefinition> appRoutes()
{
    // Made apart from the list, because its nested route has to be added before it is copied in.
    RouteDefinition goals = route(QStringLiteral("/goals"), QStringLiteral("goals"),
                                  [](const RouteMatch&, Router&) -> QWidget* { return new GoalsScreen; });
    // Relative to "/goals", so the full path is "/goals/" and the id. The name after the colon
    // must stay the key that goalDetailPage() reads from pathParameters.
    goals.routes = {route(QStringLiteral(":id"), QStringLiteral("goal-detail"), goalDetailPage)};

    // A rename can change behaviour as well as a label, since the desktop frame goes by the name
    // of the setup route. ProfileScreen gets false here and true as a tab of MainNavigationScreen.
    return {
        route(QStringLiteral("/splash"), QStringLiteral("splash"),
              [](const RouteMatch&, Router& router) -> QWidget* { return new SplashScreen(router); }),
        route(QStringLiteral("/onboarding"), QStringLiteral("onboarding"),
              [](const RouteMatch&, Router& router) -> QWidget* { return new OnboardingScreen(router); }),
        route(QStringLiteral("/language-selection"), QStringLiteral("language-selection"),
              [](const RouteMatch&, Router& router) -> QWidget* {
                  return new LanguageSelectionScreen(router);
              }),
        route(QStringLiteral("/auth"), QStringLiteral("auth"), authPage),
        route(QStringLiteral("/welcome"), QStringLiteral("welcome"), welcomePage),
        route(QStringLiteral("/complete-profile"), QStringLiteral("complete-profile"), completeProfilePage),
        // Presented as glass by the desktop frame (its route name).
        route(QStringLiteral("/setup"), QStringLiteral("setup"),
              [](const RouteMatch&, Router&) -> QWidget* { return new GuidedSetupScreen(false); }),
        route(QStringLiteral("/"), QStringLiteral("home"),
              [](const RouteMatch&, Router& router) -> QWidget* { return new MainNavigationScreen(router); }),
        route(QStringLiteral("/profile"), QStringLiteral("profile"),
              [](const RouteMatch&, Router&) -> QWidget* { return new ProfileScreen(false); }),
        route(QStringLiteral("/analytics"), QStringLiteral("analytics"),
              [](const RouteMatch&, Router&) -> QWidget* { return new DesktopAnalyticsScreen; }),
        route(QStringLiteral("/add-expense"), QStringLiteral("add-expense"), addExpensePage),
        route(QStringLiteral("/add-income"), QStringLiteral("add-income"),
              [](const RouteMatch&, Router&) -> QWidget* { return new AddIncomeScreen; }),
        route(QStringLiteral("/add-transfer"), QStringLiteral("add-transfer"),
              [](const RouteMatch&, Router&) -> QWidget* { return new AddTransferScreen; }),
        route(QStringLiteral("/search"), QStringLiteral("search"),
              [](const RouteMatch&, Router&) -> QWidget* { return new TransactionSearchScreen; }),
        route(QStringLiteral("/subscriptions"), QStringLiteral("subscriptions"),
              [](const RouteMatch&, Router&) -> QWidget* { return new SubscriptionsScreen; }),
        goals,
        route(QStringLiteral("/wallets"), QStringLiteral("wallets"),
              [](const RouteMatch&, Router& router) -> QWidget* { return new ManageWalletsScreen(&router); }),
        route(QStringLiteral("/transactions"), QStringLiteral("transactions"), transactionsPage),
    };
}
