/*
 * Returns the user to the first page, records a replay request for a tour, then opens the screen
 * that tour belongs to. The request comes before the tour is shown or its page is opened, so it is
 * already in place when the screen looks for it. Tabs get their tour from a timer here, planning
 * is told through a provider, and pushed pages and sheets are left to play their own.
 */
#include "features/tutorial/utils/tutorial_launchers.h"

#include "core/platform/crash_hooks.h"
#include "features/tutorial/providers/planning_tutorial_request_provider.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"
#include "ui/navigation/planning_segment_provider.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"
#include "ui/widgets/zelk_sheet.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
constexpr std::chrono::milliseconds kTabSettle{150};

// Closes the sheets and dialogs over the pages, then every page above the
// first; returns the first page. The router is not handed out: a launcher that
// held it while waiting would keep it alive after its owner let go.
QWidget* backToRoot(QWidget* context)
{
    // A null context skips only the closing of layers; the router still goes back to its first
    // page.
    if (context) {
        QList<ModalLayer*> layers = ModalLayer::openOn(ModalLayer::hostFor(context));
        for (auto it = layers.rbegin(); it != layers.rend(); ++it)
            (*it)->pop();
    }
    const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider);
    router->popUntilFirst();
    return router->pages().isEmpty() ? nullptr : router->pages().first().widget.data();
}
} // namespace

QCoro::Task<void> openTabAndPlay(QWidget* context, int tab, QString tourId)
{
    if (tab == 3) {
        co_await openPlanningAndPlay(context, std::nullopt, std::move(tourId));
        co_return;
    }
    // Checked before anything closes, so an unsupported slot leaves the screen as it was.
    if (tab != 0 && tab != 1 && tab != 4)
        co_return;
    // A QPointer, because the page can be destroyed before the timer fires. The context may itself
    // sit on a page just closed, so it is not used after this.
    const QPointer<QWidget> root = backToRoot(context);
    ProviderContainer::current().notifier(selectedBottomNavIndexProvider)->set(tab);
    std::optional<TutorialTour> tour = tutorialTourById(tourId);
    // With an unknown id the tab is already selected, but no replay request is left behind.
    if (!tour)
        co_return;
    TutorialService::instance().requestReplay(tourId);
    if (!root)
        co_return;
    // The tab settles first, on a timer of the page's own: a page closed
    // meanwhile leaves no launcher waiting behind it.
    QTimer::singleShot(kTabSettle, root, [root, tour = std::move(*tour)]() mutable {
        // The page may have been hidden during the 150 ms. The timer fires once, so the tour can
        // be moved out of the mutable lambda. The task returned to the caller has completed by
        // then and does not wait for the tour.
        if (root->isVisible())
            startDetached(TutorialService::instance().maybeShow(root, std::move(tour)));
    });
}

QCoro::Task<void> openPlanningAndPlay(QWidget* context, std::optional<int> segment, QString tourId)
{
    backToRoot(context);
    TutorialService::instance().requestReplay(tourId);
    auto& container = ProviderContainer::current();
    // Set before the tab, so planning is shown on the right segment from the start; without a
    // value the current segment stays.
    if (segment)
        container.notifier(planningSegmentProvider)->set(*segment);
    container.notifier(selectedBottomNavIndexProvider)->set(3);
    auto request = container.notifier(planningTutorialRequestProvider);
    // A counter rather than a flag: going from 4 to 5 makes a second request differ from the
    // first, even when planning is already showing.
    request->set(request->state() + 1);
    co_return;
}

QCoro::Task<void> pushRouteAndPlay(QWidget* context, QString location, QString tourId)
{
    backToRoot(context);
    TutorialService::instance().requestReplay(tourId);
    co_await pushRoute(location);
}

QCoro::Task<void> pushAndPlay(QWidget* context, std::function<QWidget*()> builder, QString tourId)
{
    backToRoot(context);
    TutorialService::instance().requestReplay(tourId);
    // The builder is moved into the route's callable, so it outlives the caller's copy. Pages
    // opened this way share one route name.
    co_await pushRoutePage(
        QStringLiteral("settings-page"),
        [builder = std::move(builder)](const RouteMatch&, Router&) { return builder(); });
}

QCoro::Task<std::optional<QVariant>> openFormAndPlay(QWidget* context, std::function<QWidget*()> builder,
                                                     QString tourId)
{
    QWidget* root = backToRoot(context);
    TutorialService::instance().requestReplay(tourId);
    co_return co_await showZelkSheet(std::move(builder), root ? root : context,
                                     ZelkSheetConstraints{.maxWidth = 620, .maxHeight = 9999});
}
