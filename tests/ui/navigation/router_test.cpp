/*
 * Drives a router over a small route table and checks its stack of pages, its location and its
 * signals, then checks the view that turns the stack into widgets. Going to a location replaces
 * the stack, while pushing adds one page and hands back a task that finishes when that page
 * leaves, with the popped value or with an invalid one. Locations that match no route end on
 * splash. In the view tests the router is owned by the test and must outlive the view, and removed
 * pages are deleted only once deferred deletions are delivered.
 */
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_view.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {
// Builds a page that carries its route's name as object name, so a test can tell from the widget
// which route the view is showing.
QWidget* namedPage(const RouteMatch& match, Router&)
{
    auto* label = new QLabel(match.name);
    label->setObjectName(match.name);
    return label;
}

// Child paths are given relative to their parent, without a leading slash, as ":id" under "/goals"
// shows.
RouteDefinition route(const QString& path, const QString& name, QList<RouteDefinition> children = {})
{
    RouteDefinition definition;
    definition.path = path;
    definition.name = name;
    definition.builder = namedPage;
    definition.routes = std::move(children);
    return definition;
}

QList<RouteDefinition> table()
{
    return {route("/splash", "splash"), route("/", "home"), route("/search", "search"),
            route("/goals", "goals", {route(":id", "goal-detail")}), route("/transactions", "transactions")};
}

// Starts on home, as after the splash chain.
std::unique_ptr<Router> homeRouter(QList<RouteDefinition> routes = table())
{
    // An initial location of "/" leads to splash, so home is reached by an explicit go() once the
    // router exists.
    auto router = std::make_unique<Router>(std::move(routes));
    router->go("/");
    return router;
}

// Lists the stack from the bottom page to the top one, so the last name is the page on show.
QStringList namesOf(const Router& router)
{
    QStringList names;
    for (const Router::Page& page : router.pages())
        names << page.match.name;
    return names;
}

TEST(Router, StartsOnSplashWhenThePlatformGivesTheDefaultLocation)
{
    // As an initial location "/" counts as the platform's default, not as a request for home, so
    // it gives splash just like an empty one.
    for (const QString& initial : {QString(), QStringLiteral("/"), QStringLiteral("/splash")}) {
        Router router(table(), initial);
        EXPECT_EQ(router.location(), QStringLiteral("/splash")) << initial.toStdString();
        EXPECT_EQ(router.topRouteName(), QStringLiteral("splash"));
    }
    // A specific initial location is kept, so opening the application on a given page works.
    EXPECT_EQ(Router(table(), QStringLiteral("/search")).location(), QStringLiteral("/search"));
}

TEST(Router, UnknownOrMalformedLocationsGoToSplash)
{
    // In turn: no such route, one segment too many, no leading slash, empty, a full URL instead of
    // a path, and a wrong letter case.
    for (const QString& location :
         {QStringLiteral("/nowhere"), QStringLiteral("/goals/7/edit"), QStringLiteral("goals"), QString(),
          QStringLiteral("https://example.com/goals"), QStringLiteral("/Search")}) {
        // The router starts on a page other than splash, so ending on splash can only come from
        // the go() below.
        Router router(table(), QStringLiteral("/search"));
        router.go(location);
        EXPECT_EQ(router.location(), QStringLiteral("/splash")) << location.toStdString();
        EXPECT_EQ(namesOf(router), QStringList{"splash"});
    }
}

TEST(Router, GoReplacesTheStackWithTheNestedRoutesOfTheLocation)
{
    Router router(table());
    router.go("/goals/7");
    // go() builds a page for each matched level, parent first, so a deep location has its parent
    // beneath it to go back to.
    EXPECT_EQ(namesOf(router), QStringList({"goals", "goal-detail"}));
    EXPECT_EQ(router.location(), QStringLiteral("/goals/7"));
    // Path parameters stay text; turning them into numbers is left to parseRouteInt().
    EXPECT_EQ(router.pages().last().match.pathParameters.value("id"), QStringLiteral("7"));

    router.pop(); // back to the parent route
    EXPECT_EQ(router.location(), QStringLiteral("/goals"));
    // Popping with one page left does nothing, so the stack does not become empty.
    router.pop(); // the first page stays
    EXPECT_EQ(namesOf(router), QStringList{"goals"});
}

TEST(Router, ReadsQueryParametersAndCarriesTheExtra)
{
    Router router(table());
    // One location with several edge cases: the slash before the query is dropped from the path,
    // the first of two equal keys wins (3, not 4), and the percent-encoded UTF-8 bytes C3 A9 are
    // decoded to é.
    router.go("/transactions/?walletId=3&walletId=4&q=caf%C3%A9", QVariant::fromValue(42));
    const RouteMatch& match = router.pages().last().match;
    EXPECT_EQ(match.name, QStringLiteral("transactions"));
    EXPECT_EQ(match.queryParameters.value("walletId"), QStringLiteral("3"));
    EXPECT_EQ(match.queryParameters.value("q"), QStringLiteral("café"));
    // The extra travels beside the location as a QVariant and does not show up in the path.
    EXPECT_EQ(match.extra.toInt(), 42);
    EXPECT_EQ(router.path(), QStringLiteral("/transactions"));
}

TEST(Router, ParsesDecimalIntegersOnly)
{
    // Accepts an optional minus and decimal digits, leading zeros included. Spaces, fractions and
    // hexadecimal are refused, and 99999999999, which is beyond the range of int, gives no value
    // instead of a wrapped one.
    const struct {
        QString text;
        std::optional<int> value;
    } cases[] = {{"3", 3},
                 {"-2", -2},
                 {"0012", 12},
                 {"x", std::nullopt},
                 {"", std::nullopt},
                 {"7.5", std::nullopt},
                 {" 7", std::nullopt},
                 {"0x1F", std::nullopt},
                 {"99999999999", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(parseRouteInt(c.text), c.value) << c.text.toStdString();
}

TEST(Router, PushCompletesWithThePoppedValue)
{
    auto owned = homeRouter();
    Router& router = *owned;
    auto picked = router.push("/search");
    // The page is on the stack as soon as push() returns; the task stands only for the result.
    EXPECT_EQ(namesOf(router), QStringList({"home", "search"}));
    EXPECT_EQ(router.location(), QStringLiteral("/search"));
    router.pop(QStringLiteral("chosen"));
    // The task is moved into runTask(), which gives back the value passed to pop().
    EXPECT_EQ(runTask(std::move(picked)).toString(), QStringLiteral("chosen"));
    EXPECT_EQ(router.location(), QStringLiteral("/"));
}

TEST(Router, PagesRemovedByGoOrPopUntilFirstCompleteWithNothing)
{
    auto owned = homeRouter();
    Router& router = *owned;
    auto first = router.push("/search");
    auto second = router.push("/goals/3"); // only the leaf is pushed
    // Unlike go(), which would also have added "goals", push() leaves the parent out.
    EXPECT_EQ(namesOf(router), QStringList({"home", "search", "goal-detail"}));
    router.popUntilFirst();
    EXPECT_EQ(namesOf(router), QStringList{"home"});
    // An invalid QVariant is how a caller learns that its page went away without an answer, so it
    // has to be checked before the value is used.
    EXPECT_FALSE(runTask(std::move(first)).isValid());
    EXPECT_FALSE(runTask(std::move(second)).isValid());

    auto third = router.push("/search");
    // Replacing the whole stack also finishes the waiting push, so no caller is left hanging.
    router.go("/transactions");
    EXPECT_FALSE(runTask(std::move(third)).isValid());
}

TEST(Router, PushingAnUnknownLocationGoesToSplash)
{
    auto owned = homeRouter();
    Router& router = *owned;
    auto result = router.push("/missing");
    // The fallback replaces the stack instead of being pushed on it: home is gone too, and the
    // task finishes with an invalid value.
    EXPECT_EQ(namesOf(router), QStringList{"splash"});
    EXPECT_FALSE(runTask(std::move(result)).isValid());
}

TEST(Router, APageWithoutLocationKeepsTheLocationAndNamesTheTop)
{
    Router router(table(), QStringLiteral("/transactions?walletId=12"));
    // A page pushed by name and builder has no location of its own, so the router goes on
    // reporting the one beneath it, query included, while the top name changes.
    auto closed = router.pushPage("settings-page", namedPage);
    EXPECT_EQ(router.topRouteName(), QStringLiteral("settings-page"));
    EXPECT_EQ(router.location(), QStringLiteral("/transactions?walletId=12"));
    router.pop(true);
    EXPECT_TRUE(runTask(std::move(closed)).toBool());
}

TEST(Router, ListenersHearEveryChange)
{
    Router router(table());
    QStringList heard;
    // The location is read inside the slot, which proves that the router is already updated when
    // it emits.
    QObject::connect(&router, &Router::changed, [&] { heard << router.location(); });
    router.go("/");
    [[maybe_unused]] auto pushed = router.push("/search");
    router.pop();
    router.go("/unknown");
    // One entry for each of the four changes. The unknown location is heard once, as splash, with
    // no signal for the address that was asked for.
    EXPECT_EQ(heard, QStringList({"/", "/search", "/", "/splash"}));
}

TEST(Router, PopGuardsDecideBackActionsButNotExplicitPops)
{
    auto owned = homeRouter();
    Router& router = *owned;
    // The view wants a shared pointer, but the router belongs to `owned`; the empty deleter
    // prevents a second delete. The view is declared later, so it is destroyed first.
    RouterView view(std::shared_ptr<Router>(&router, [](Router*) {}));
    [[maybe_unused]] auto pushed = router.push("/search");
    bool allow = false;
    int asked = 0;
    // The guard's widget is placed inside the current page, which is the page whose back action it
    // then decides on.
    auto* inside = new QWidget(view.currentPage());
    router.setPopGuard(inside, [&] {
        ++asked;
        return allow;
    });
    // The guard is asked and refuses, so the page stays and the caller is told that nothing was
    // popped.
    EXPECT_FALSE(router.maybePop());
    EXPECT_EQ(router.topRouteName(), QStringLiteral("search"));
    allow = true;
    EXPECT_TRUE(router.maybePop());
    EXPECT_EQ(router.topRouteName(), QStringLiteral("home"));
    // One question for each of the two attempts on the search page.
    EXPECT_EQ(asked, 2);

    EXPECT_FALSE(router.maybePop()); // nothing below the first page
    [[maybe_unused]] auto again = router.push("/search");
    delete inside; // a guard ends with its widget
    EXPECT_TRUE(router.maybePop());
}

TEST(RouterView, KeepsThePagesOfTheStackAndShowsTheTop)
{
    auto owned = homeRouter();
    Router& router = *owned;
    RouterView view(std::shared_ptr<Router>(&router, [](Router*) {}));
    // QPointer becomes null when its widget is destroyed, which lets the test tell a hidden page
    // from a deleted one.
    QPointer<QWidget> home = view.currentPage();
    EXPECT_EQ(home->objectName(), QStringLiteral("home"));
    // A dynamic property stands in for page state such as a scroll position. It survives only if
    // the same widget comes back, not a rebuilt one.
    home->setProperty("scrolled", 120);

    [[maybe_unused]] auto pushed = router.push("/search");
    QPointer<QWidget> search = view.currentPage();
    EXPECT_EQ(search->objectName(), QStringLiteral("search"));
    router.pop();
    EXPECT_EQ(view.currentPage(), home.data());
    EXPECT_EQ(home->property("scrolled").toInt(), 120);
    // deleteLater() posts a DeferredDelete event that waits for the event loop, so it is delivered
    // by hand here before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(search.isNull());
}

TEST(RouterView, APageThatFailsToBuildSendsTheRouterToSplash)
{
    QList<RouteDefinition> routes = table();
    RouteDefinition broken = route("/broken", "broken");
    // The exception comes from the builder, which runs when the view needs the widget, so the
    // failure shows up in the view and not in route matching.
    broken.builder = [](const RouteMatch&, Router&) -> QWidget* {
        throw std::runtime_error("bad arguments");
    };
    routes << broken;
    auto owned = homeRouter(routes);
    Router& router = *owned;
    RouterView view(std::shared_ptr<Router>(&router, [](Router*) {}));
    router.go("/broken");
    // Gives anything the view has queued a chance to run before the outcome is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(router.location(), QStringLiteral("/splash"));
    EXPECT_EQ(view.currentPage()->objectName(), QStringLiteral("splash"));
}

TEST(RouterView, APageThatNavigatesWhileBuiltEndsOnTheNewLocation)
{
    QList<RouteDefinition> routes = table();
    RouteDefinition forward = route("/forward", "forward");
    // The builder changes the stack while its own page is being built, so the widget it then
    // returns belongs to a page that is no longer there.
    forward.builder = [](const RouteMatch& match, Router& router) -> QWidget* {
        router.go("/search");
        return namedPage(match, router);
    };
    routes << forward;
    auto owned = homeRouter(routes);
    RouterView view(std::shared_ptr<Router>(owned.get(), [](Router*) {}));
    owned->go("/forward");
    EXPECT_EQ(owned->location(), QStringLiteral("/search"));
    EXPECT_EQ(view.currentPage()->objectName(), QStringLiteral("search"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the deferred deletions only the search label is left: neither the home page nor the
    // outdated forward page lingers in the view.
    EXPECT_EQ(view.findChildren<QLabel*>().size(), 1);
}
} // namespace
