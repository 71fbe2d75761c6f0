/*
 * Opens the main navigation screen in a real router view, with recording services in place of the
 * application's, and checks the page shown and the service calls made. The selected slot is held
 * by a provider: select() writes it, and the screen answers by switching pages and calling the
 * services. The services must be overridden before open() builds the screen. Since open() also
 * makes the startup calls, tests about later behaviour clear the shared call list first.
 */
#include "app/router/main_navigation_screen.h"
#include "app/router/main_navigation_services.h"
#include "app/router/placeholder_page.h"
#include "features/ask_zelk/screens/ask_zelk_screen.h"
#include "features/home/screens/home_screen.h"
#include "support/qt_printers.h"
#include "support/signed_in.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/router_view.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Keeps one list for all the calls, so tests can compare their order across services. With failing
// set, the coroutines that can fail record the call first and then throw, so the attempt still
// shows; QCoro hands the exception to whoever awaits the task.
class RecordingServices : public MainNavigationServices {
  public:
    QCoro::Task<void> requestPermissionIfNeeded() override
    {
        calls << QStringLiteral("permission");
        if (failing)
            throw std::runtime_error("permission failed");
        co_return;
    }
    void setZelkTabVisible(bool visible) override
    {
        calls << (visible ? QStringLiteral("assistant visible") : QStringLiteral("assistant hidden"));
    }
    QCoro::Task<void> loadUnreadCount() override
    {
        calls << QStringLiteral("load unread");
        if (failing)
            throw std::runtime_error("unread failed");
        co_return;
    }
    void listenToUnreadCountUpdates() override { calls << QStringLiteral("listen unread"); }
    QCoro::Task<bool> ensureBudgetConnection() override
    {
        calls << QStringLiteral("budget channel");
        if (failing)
            throw std::runtime_error("budget failed");
        co_return true;
    }
    QCoro::Task<void> keepCategoriesAtHand() override
    {
        calls << QStringLiteral("categories");
        if (failing)
            throw std::runtime_error("categories failed");
        co_return;
    }
    // Every tour exists except "profile", which lets a test visit that slot and see that no tour
    // is offered.
    bool hasTour(const QString& tourId) override { return tourId != QStringLiteral("profile"); }
    QCoro::Task<void> maybeShowTour(QWidget*, const QString& tourId) override
    {
        calls << QStringLiteral("tour ") + tourId;
        co_return;
    }

    QStringList calls;
    bool failing = false;
};

class MainNavigation : public testing::Test {
  protected:
    void SetUp() override
    {
        // The planning slot's views read the budget and goal clients; nothing answers there.
        pointAt(QStringLiteral("http://127.0.0.1:9"));
        ProviderContainer::setCurrent(std::make_shared<ProviderContainer>());
        // Put in place before the router is read and any screen is built, so the screen finds the
        // recorder when it asks for its services.
        ProviderContainer::current().overrideWith(mainNavigationServicesProvider,
                                                  [this](Ref&) { return services; });
        router = ProviderContainer::current().read(routerProvider);
    }
    void TearDown() override
    {
        // The view and its pages go while the container they read from is still current.
        view.reset();
        ProviderContainer::setCurrent(nullptr);
    }

    // Opens "/" above the splash page, as the splash chain does.
    MainNavigationScreen* open()
    {
        view = std::make_unique<RouterView>(router);
        view->show();
        // push() returns an awaitable that finishes when the page closes; nobody waits for it
        // here. The page itself is there as soon as the call returns.
        [[maybe_unused]] auto home = router->push("/");
        auto* screen = qobject_cast<MainNavigationScreen*>(view->currentPage());
        // Gives the startup calls a turn of the event loop, so that tests find them in the list
        // when open() returns.
        QCoreApplication::processEvents();
        return screen;
    }
    void select(int slot)
    {
        ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(slot);
    }
    // Names the page in the current slot: home and the assistant by their type, a placeholder by
    // its text, anything else by its object name.
    QString shownSlot(MainNavigationScreen* screen) const
    {
        QWidget* page = screen->slotPage(screen->currentSlot());
        if (qobject_cast<HomeScreen*>(page))
            return QStringLiteral("HomeScreen (home)");
        if (qobject_cast<AskZelkScreen*>(page))
            return QStringLiteral("AskZelkScreen");
        if (auto* placeholder = qobject_cast<PlaceholderPage*>(page))
            return placeholder->text();
        return page ? page->objectName() : QString();
    }

    std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();
    std::shared_ptr<Router> router;
    std::unique_ptr<RouterView> view;
};

TEST_F(MainNavigation, FirstShowStartsTheApplicationWideServicesInOrder)
{
    open();
    // The whole list is compared, so an extra, missing or reordered call fails. With home
    // selected, the assistant is reported hidden before the unread count is loaded.
    EXPECT_EQ(services->calls, QStringList({"permission", "assistant hidden", "load unread", "listen unread",
                                            "tour home", "budget channel", "categories"}));
}

TEST_F(MainNavigation, TheAssistantSlotFirstTellsTheCounterItIsVisible)
{
    // Selected before the screen exists, so the first report about the assistant must already use
    // this slot and not start with home.
    select(1);
    open();
    EXPECT_EQ(services->calls, QStringList({"permission", "assistant visible", "load unread", "listen unread",
                                            "tour ask_zelk", "budget channel", "categories"}));
}

TEST_F(MainNavigation, OutOfRangeOrReservedSlotsShowHome)
{
    MainNavigationScreen* screen = open();
    // Slot 2 is reserved, and 7 and -1 are out of range; all three fall back to 0. Valid slots
    // stand between them, so each fallback is a real change of page.
    const struct {
        int selected;
        int shown;
        QString page;
    } cases[] = {{1, 1, "AskZelkScreen"},     {2, 0, "HomeScreen (home)"}, {3, 3, "planningScreen"},
                 {7, 0, "HomeScreen (home)"}, {4, 4, "profileScreen"},     {-1, 0, "HomeScreen (home)"}};
    for (const auto& c : cases) {
        select(c.selected);
        EXPECT_EQ(screen->currentSlot(), c.shown) << c.selected;
        EXPECT_EQ(shownSlot(screen), c.page) << c.selected;
    }
    // Selecting the reserved slot showed home and built nothing for 2.
    EXPECT_EQ(screen->slotPage(2), nullptr);
}

TEST_F(MainNavigation, SlotsAreBuiltOnFirstVisitAndKeptWithTheirState)
{
    select(3);
    MainNavigationScreen* screen = open();
    ASSERT_NE(screen->slotPage(0), nullptr); // home is built at once
    EXPECT_EQ(screen->slotPage(1), nullptr);
    EXPECT_EQ(screen->slotPage(4), nullptr);
    // The QPointer turns null if the page is deleted, and the property marks this very object, so
    // a rebuilt page would fail both checks below.
    QPointer<QWidget> planning = screen->slotPage(3);
    planning->setProperty("segment", 2);

    select(0);
    select(3);
    EXPECT_EQ(screen->slotPage(3), planning.data());
    EXPECT_EQ(planning->property("segment").toInt(), 2);
    EXPECT_TRUE(planning->isVisible());
    EXPECT_FALSE(screen->slotPage(0)->isVisible());
}

TEST_F(MainNavigation, EachChangeOfSlotTellsTheAssistantAndOffersTheNewTourOnce)
{
    open();
    services->calls.clear();
    select(1);
    select(1); // the same slot again offers no tour
    select(3); // the planning tab plays its own tours
    select(4); // no tour of that name exists
    select(2); // shows home, and offers its tour
    // The assistant's state is reported on all five selections, even the repeated 1, while a tour
    // follows just the first 1 and the final 2: seven entries in all.
    EXPECT_EQ(services->calls,
              QStringList({"assistant visible", "tour ask_zelk", "assistant visible", "assistant hidden",
                           "assistant hidden", "assistant hidden", "tour home"}));
}

TEST_F(MainNavigation, ABackActionOffHomeReturnsToHomeInsteadOfLeaving)
{
    MainNavigationScreen* screen = open();
    select(3);
    // False means that the router popped nothing: the screen used up the back action by selecting
    // slot 0.
    EXPECT_FALSE(router->maybePop());
    EXPECT_EQ(ProviderContainer::current().read(selectedBottomNavIndexProvider), 0);
    EXPECT_EQ(screen->currentSlot(), 0);
    EXPECT_EQ(router->location(), QStringLiteral("/"));

    // With home showing, the same action now closes the page and uncovers splash below it.
    EXPECT_TRUE(router->maybePop());
    EXPECT_EQ(router->location(), QStringLiteral("/splash"));
}

TEST_F(MainNavigation, FailingServicesNeverReachTheScreen)
{
    services->failing = true;
    MainNavigationScreen* screen = open();
    select(3);
    EXPECT_EQ(screen->currentSlot(), 3);
    // The budget call comes after the permission and unread calls, which have thrown by then, so
    // its entry shows that one failure does not stop the rest.
    EXPECT_TRUE(services->calls.contains(QStringLiteral("budget channel")));
}

TEST_F(MainNavigation, AScreenClosedAtOnceLeavesNothingBehind)
{
    open();
    router->go("/auth"); // sign-out: the screen leaves the tree
    // processEvents() does not deliver deferred deletions at this level, so they are sent by type.
    // The old screen is then really gone before the slot changes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    services->calls.clear();
    select(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(services->calls.isEmpty());
}
} // namespace

TEST_F(MainNavigation, APageOverTheAssistantHidesItUntilItCloses)
{
    select(1);
    open();
    QCoreApplication::processEvents();
    const auto assistantCalls = [this] { return services->calls.filter(QStringLiteral("assistant")); };
    // Drops the startup calls, among them the first "assistant visible", so the list shows just
    // what the covering page causes.
    services->calls.clear();
    [[maybe_unused]] auto over = router->pushPage(
        QStringLiteral("plain"), [](const RouteMatch&, Router&) -> QWidget* { return new QWidget; });
    // The selected slot is still 1. Being covered is enough to report the assistant hidden, and
    // the pop alone must report it visible again.
    EXPECT_EQ(assistantCalls(), QStringList({"assistant hidden"}));
    router->pop();
    EXPECT_EQ(assistantCalls(), QStringList({"assistant hidden", "assistant visible"}));
}
