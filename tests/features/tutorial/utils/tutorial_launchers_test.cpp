/*
 * Checks what the tour launchers leave behind: the pages on the router, the selected slot, the
 * planning segment and the replay request held by TutorialService. LauncherHost sets up the shared
 * state, a launcher runs to its end through runTask(), and the test then reads that state back.
 */
#include "features/tutorial/providers/planning_tutorial_request_provider.h"
#include "features/tutorial/services/tutorial_service.h"
#include "features/tutorial/utils/tutorial_launchers.h"
#include "support/platform_doubles.h"
#include "support/run_task.h"
#include "ui/navigation/planning_segment_provider.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {
struct LauncherHost {
    // Members are initialised in this order, so the test platform is in place before the container
    // is created.
    std::shared_ptr<TestPlatform> platform = TestPlatform::install();
    std::shared_ptr<ProviderContainer> container = std::make_shared<ProviderContainer>();
    std::shared_ptr<Router> router;

    LauncherHost()
    {
        // The launchers are handed no container, so the one the tests read from has to be the
        // current one.
        ProviderContainer::setCurrent(container);
        router = container->read(routerProvider);
        router->go(QStringLiteral("/"));
        // Slot 4 is asked for by none of the tests, so a launcher that switches tabs shows up as a
        // change.
        container->notifier(selectedBottomNavIndexProvider)->set(4);
    }
    int slot() const { return container->read(selectedBottomNavIndexProvider); }
};
} // namespace

TEST(TutorialLaunchers, TheAddSlotHasNoTourAndNothingHappens)
{
    LauncherHost host;
    // Detached: the pushed page stays until a launcher closes it.
    [](std::shared_ptr<Router> router) -> QCoro::Task<void> {
        // The router is a parameter, not a capture: the coroutine keeps its own copy of a
        // parameter, while captures would die with the temporary lambda at the end of the
        // statement.
        co_await router->push(QStringLiteral("/transactions"));
    }(host.router);
    ASSERT_EQ(host.router->pages().size(), 2);
    // Slot 2 is refused before anything is touched: the pushed page, the slot and the replay
    // requests all stay as they were.
    runTask(openTabAndPlay(nullptr, 2, QStringLiteral("home")));
    EXPECT_EQ(host.router->pages().size(), 2);
    EXPECT_EQ(host.slot(), 4);
    EXPECT_FALSE(TutorialService::instance().hasReplayRequest(QStringLiteral("home")));

    // A tab with a tour closes the page over the main view first; an unknown tour only switches.
    runTask(openTabAndPlay(nullptr, 0, QStringLiteral("no_such_tour")));
    EXPECT_EQ(host.router->pages().size(), 1);
    EXPECT_EQ(host.slot(), 0);
    EXPECT_FALSE(TutorialService::instance().hasReplayRequest(QStringLiteral("no_such_tour")));
}

TEST(TutorialLaunchers, PlanningIsShownAndAskedToPlayItsTours)
{
    LauncherHost host;
    // Set beforehand to show that opening the planning tab leaves the chosen segment alone,
    // whereas openPlanningAndPlay() below sets it.
    host.container->notifier(planningSegmentProvider)->set(2);
    runTask(openTabAndPlay(nullptr, 3, QStringLiteral("budget")));
    EXPECT_EQ(host.slot(), 3);
    EXPECT_EQ(host.container->read(planningSegmentProvider), 2);
    // The request is a counter: the first launch makes it 1 and the second 2, so a repeated
    // request is still seen as a change.
    EXPECT_EQ(host.container->read(planningTutorialRequestProvider), 1);
    EXPECT_TRUE(TutorialService::instance().hasReplayRequest(QStringLiteral("budget")));

    runTask(openPlanningAndPlay(nullptr, 1, QStringLiteral("goals")));
    EXPECT_EQ(host.container->read(planningSegmentProvider), 1);
    EXPECT_EQ(host.container->read(planningTutorialRequestProvider), 2);
    EXPECT_TRUE(TutorialService::instance().hasReplayRequest(QStringLiteral("goals")));
}
