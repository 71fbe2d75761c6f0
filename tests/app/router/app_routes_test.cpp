/*
 * Runs the real application root on the real route table and checks which screen each location,
 * with its extra argument or query, leads to. SetUp points the configuration at a local HTTP peer,
 * then makes the container, then MainApp, since each step uses the one before. Tests move the
 * shared router with go() and read the result from the router view's current page, mostly without
 * waiting; redirects need the event loop and are polled. The last test takes the application down
 * itself to check who still owns the router.
 */
#include "app/main_app.h"
#include "app/router/placeholder_page.h"
#include "core/config/app_config.h"
#include "core/platform/crash_hooks.h"
#include "features/auth/screens/welcome_screen.h"
#include "features/profile/screens/profile_screen.h"
#include "features/transactions/screens/desktop_transactions_screen.h"
#include "support/http_peer.h"
#include "support/platform_doubles.h"
#include "support/qt_printers.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/router_view.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A type private to these tests, so no route can recognise it. The table passes one to
// "/add-expense" to show that an extra of unknown type still opens the form.
struct Prefill {
    int amount;
};

// The smallest set of arguments the welcome and profile completion pages accept; isNewUser and
// lastName are left out and added by the cases that need them.
QVariantMap welcomeExtra()
{
    return {{"firstName", "Ana"}, {"userId", 5}, {"email", "ana@zelk.test"}};
}

// The map is taken by value, so each case changes its own copy. insert() replaces an existing key,
// as when userId goes from 5 to "5", and a QVariant() value leaves the key present but null, which
// is not the same as absent.
QVariant with(QVariantMap map, const QString& key, const QVariant& value)
{
    map.insert(key, value);
    return map;
}

// The application's root with its own container, shown as in the app.
class AppRoutes : public testing::Test {
  protected:
    void SetUp() override
    {
        // The sign-up lists answer at once: a list still being retried would
        // outlive the program.
        for (const QString path : {"/auth/countries", "/auth/hear-about-options", "/auth/goals-options"})
            peer.on("GET", path, HttpPeer::json(200, "[]"));
        AppConfig config = AppConfig::current();
        config.set(QStringLiteral("API_URL"), peer.baseUrl());
        AppConfig::setCurrent(config);
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        app = std::make_unique<MainApp>();
        app->resize(800, 600);
        app->show();
        router = ProviderContainer::current().read(routerProvider);
    }
    // The widgets go before the container they read from. Resetting an empty pointer does nothing,
    // so this also suits the test that has already closed the application.
    void TearDown() override
    {
        app.reset();
        ProviderContainer::setCurrent(nullptr);
    }

    // Gives one comparable string for whatever is on show: the text of a placeholder, the object
    // name of any other page, or an empty string when there is no page.
    QString shown() const
    {
        QWidget* page = app->routerView()->currentPage();
        if (auto* placeholder = qobject_cast<PlaceholderPage*>(page))
            return placeholder->text();
        return page ? page->objectName() : QString();
    }

    // The entry forms read the clock.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    HttpPeer peer;
    std::unique_ptr<MainApp> app;
    std::shared_ptr<Router> router;
};

TEST_F(AppRoutes, TheApplicationStartsOnSplash)
{
    EXPECT_EQ(router->location(), QStringLiteral("/splash"));
    EXPECT_EQ(shown(), QStringLiteral("splashScreen"));
}

TEST_F(AppRoutes, EveryPathOfTheTableShowsItsScreenWithItsArguments)
{
    const struct {
        QString location;
        QVariant extra;
        QString routeName;
        QString screen;
    } cases[] = {
        {"/splash", {}, "splash", "splashScreen"},
        {"/onboarding", {}, "onboarding", "onboardingScreen"},
        {"/language-selection", {}, "language-selection", "languageSelectionScreen"},
        {"/auth", {}, "auth", "authEntryScreen"},
        {"/welcome", welcomeExtra(), "welcome", "welcomeScreen"},
        {"/complete-profile", welcomeExtra(), "complete-profile", "completeProfileScreen"},
        {"/setup", {}, "setup", "guidedSetupScreen"},
        {"/", {}, "home", "mainNavigation"},
        {"/profile", {}, "profile", "profileScreen"},
        {"/analytics", {}, "analytics", "desktopAnalyticsScreen"},
        {"/add-expense", {}, "add-expense", "addExpenseScreen"},
        {"/add-expense", QVariant::fromValue(Prefill{12}), "add-expense", "addExpenseScreen"},
        {"/add-income", {}, "add-income", "addIncomeScreen"},
        {"/add-transfer", {}, "add-transfer", "addTransferScreen"},
        {"/search", {}, "search", "transactionSearchScreen"},
        {"/subscriptions", {}, "subscriptions", "subscriptionsScreen"},
        {"/goals", {}, "goals", "goalsScreen"},
        {"/goals/7", {}, "goal-detail", "goalDetailScreen"},
        {"/goals/abc", {}, "goal-detail", "goalsScreen"},
        {"/wallets", {}, "wallets", "manageWalletsScreen"},
        {"/transactions", {}, "transactions", "desktopTransactionsScreen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        router->go(c.location, c.extra);
        // Route name and screen are compared separately because they can differ: "/goals/7" and
        // "/goals/abc" both match goal-detail, but "abc" is not a number and shows the goals list
        // instead.
        EXPECT_EQ(router->topRouteName(), c.routeName);
        EXPECT_EQ(shown(), c.screen);
    }
}

TEST_F(AppRoutes, TheWelcomeScreenGreetsByItsArguments)
{
    // A missing isNewUser and a null one both greet a new user; an explicit false gives the
    // returning greeting.
    const struct {
        QVariant extra;
        QString greeting;
    } cases[] = {
        {welcomeExtra(), "Bienvenue, Ana!"},
        {with(welcomeExtra(), "isNewUser", QVariant()), "Bienvenue, Ana!"},
        {with(welcomeExtra(), "isNewUser", false), "Bon retour, Ana!"},
    };
    for (const auto& c : cases) {
        router->go("/welcome", c.extra);
        auto* welcome = qobject_cast<WelcomeScreen*>(app->routerView()->currentPage());
        ASSERT_NE(welcome, nullptr);
        EXPECT_EQ(welcome->greeting(), c.greeting);
    }
}

TEST_F(AppRoutes, TheHistoryOpensOnTheWalletOfItsQuery)
{
    // "x" is not a number, so it counts as no wallet at all, just like a missing query. The
    // optional keeps "no filter" apart from any real id.
    const struct {
        QString location;
        std::optional<qint64> walletId;
    } cases[] = {{"/transactions", std::nullopt},
                 {"/transactions?walletId=x", std::nullopt},
                 {"/transactions?walletId=3", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        router->go(c.location);
        auto* history = qobject_cast<DesktopTransactionsScreen*>(app->routerView()->currentPage());
        ASSERT_NE(history, nullptr);
        EXPECT_EQ(history->currentFilter().walletId, c.walletId);
    }
}

TEST_F(AppRoutes, TheProfilePageIsNotTheProfileSlot)
{
    router->go("/profile");
    // The profile screen can also sit in a slot of the main navigation. Here it must be a page of
    // its own, with no navigation widget anywhere in the application and isMainTab() false.
    EXPECT_EQ(app->findChildren<QWidget*>(QStringLiteral("mainNavigation")).size(), 0);
    EXPECT_EQ(shown(), QStringLiteral("profileScreen"));
    auto* profile = qobject_cast<ProfileScreen*>(app->routerView()->currentPage());
    ASSERT_TRUE(profile);
    EXPECT_FALSE(profile->isMainTab());
}

TEST_F(AppRoutes, WelcomeAndProfileCompletionWithoutArgumentsShowProgressThenSignIn)
{
    for (const QString location : {"/welcome", "/complete-profile"}) {
        SCOPED_TRACE(location.toStdString());
        router->go(location);
        // Read before the event loop turns again, while the progress page is still up; the move to
        // "/auth" comes afterwards and is waited for.
        EXPECT_EQ(shown(), QStringLiteral("progressRedirect"));
        EXPECT_TRUE(app->routerView()->currentPage()->findChild<QProgressBar*>());
        EXPECT_TRUE(QTest::qWaitFor([&] { return router->location() == QStringLiteral("/auth"); }, 1000));
        EXPECT_EQ(shown(), QStringLiteral("authEntryScreen"));
    }
}

// A present but badly typed argument is treated differently from none at all, which leads to
// sign-in. The cases cover an extra that is not a map, a number given as text, a required value
// that is null, and names given as numbers.
TEST_F(AppRoutes, ArgumentsOfTheWrongShapeGoToSplash)
{
    const struct {
        QString location;
        QVariant extra;
    } cases[] = {
        {"/welcome", QStringLiteral("Ana")},
        {"/welcome", with(welcomeExtra(), "userId", "5")},
        {"/welcome", with(welcomeExtra(), "email", QVariant())},
        {"/welcome", with(welcomeExtra(), "isNewUser", "yes")},
        {"/complete-profile", with(welcomeExtra(), "firstName", 3)},
        {"/complete-profile", with(welcomeExtra(), "lastName", 3)},
    };
    // The splash screen may move on at once (to the language choice): every screen shown is recorded.
    QStringList screens;
    // The lambda holds a reference to the local list while the application outlives the test body,
    // so the connection is cut at the end, before the list goes out of scope.
    const QMetaObject::Connection watch =
        QObject::connect(router.get(), &Router::changed, app.get(), [&] { screens << shown(); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.toStdString() + " " + c.extra.toString().toStdString());
        // Moves off splash and then empties the list, so that a splash screen found below comes
        // from this case and not from the one before.
        router->go("/auth");
        screens.clear();
        router->go(c.location, c.extra);
        EXPECT_TRUE(QTest::qWaitFor([&] { return screens.contains(QStringLiteral("splashScreen")); }, 1000));
    }
    QObject::disconnect(watch);
}
} // namespace

// A push waited for by work that holds the router (a page opened from a
// button) must not keep the router, its pages and the waiter alive for ever.
TEST_F(AppRoutes, TheRouterGoesWithItsContainerWhilePushesAreStillWaitedFor)
{
    bool woken = false;
    // The router and the flag are passed as parameters because a coroutine copies those into its
    // frame. Captures would live in the temporary lambda, which is gone by the time the push
    // finishes.
    startDetached([](std::shared_ptr<Router> r, bool* done) -> QCoro::Task<void> {
        co_await r->push(QStringLiteral("/auth"));
        *done = true;
    }(router, &woken));
    // The coroutine has already run up to its co_await, so the push is done and its frame holds a
    // strong reference to the router.
    ASSERT_EQ(router->location(), QStringLiteral("/auth"));
    // Empties the fixture's pointer and keeps a weak one, so that the test itself does not keep
    // the router alive.
    const std::weak_ptr<Router> held = std::exchange(router, nullptr);
    app.reset();
    ProviderContainer::setCurrent(nullptr);
    QCoreApplication::sendPostedEvents(); // the waiter wakes through a queued call
    EXPECT_TRUE(woken);
    // Once woken, the waiter runs to its end and its frame releases the last strong reference.
    EXPECT_TRUE(held.expired());
}
