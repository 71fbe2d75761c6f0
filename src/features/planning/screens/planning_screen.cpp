/*
 * Shows one view at a time for the chosen segment and plays the planning tour followed by the
 * section's tour. Changes of segment, tour requests and arrivals on the tab all lead to
 * startTours(), which lets one run through at a time. The view is replaced only when the kind
 * changes, while the tours are tried on each change of segment number.
 */
#include "features/planning/screens/planning_screen.h"

#include "core/platform/crash_hooks.h"
#include "features/planning/screens/desktop_budgets_view.h"
#include "features/planning/screens/desktop_goals_view.h"
#include "features/planning/screens/desktop_subscriptions_view.h"
#include "features/tutorial/providers/planning_tutorial_request_provider.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"
#include "ui/navigation/planning_segment_provider.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"

#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kPlanningSlot = 3;

QCoro::Task<void> maybeShowTour(QWidget* context, QString tourId)
{
    if (std::optional<TutorialTour> tour = tutorialTourById(tourId))
        co_await TutorialService::instance().maybeShow(context, std::move(*tour));
}
} // namespace

PlanningScreen::PlanningScreen(QWidget* parent) : QWidget(parent), m_player(maybeShowTour)
{
    setObjectName(QStringLiteral("planningScreen"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    auto& container = ProviderContainer::current();
    const int segment = container.read(planningSegmentProvider);
    m_kind = kindOf(segment);
    showSegment(segment);

    m_subscriptions.push_back(
        container.listen(planningSegmentProvider, [this](const int& previous, const int& next) {
            // Compared by kind because several numbers can mean budgets: going from 0 to 5 keeps
            // the view but still tries the tours.
            if (kindOf(next) != m_kind)
                showSegment(next);
            if (next != previous)
                startTours();
        }));
    m_subscriptions.push_back(
        container.listen(planningTutorialRequestProvider, [this](const int&, const int&) { startTours(); }));
    m_subscriptions.push_back(
        container.listen(selectedBottomNavIndexProvider, [this](const int& previous, const int& next) {
            if (next == kPlanningSlot && previous != kPlanningSlot) {
                // The navigation shows the slot after telling its listeners.
                QTimer::singleShot(0, this, [this] { startTours(); });
            }
        }));
    // Deferred because the screen is not visible inside its own constructor, and startTours()
    // would return at once.
    QTimer::singleShot(0, this, [this] { startTours(); });
}

PlanningScreen::~PlanningScreen() = default;

QString PlanningScreen::sectionTourId(int segment)
{
    switch (segment) {
    case 1:
        return QStringLiteral("goals");
    case 2:
        return QStringLiteral("subscriptions");
    default:
        return QStringLiteral("budget");
    }
}

PlanningScreen::Kind PlanningScreen::kindOf(int segment)
{
    switch (segment) {
    case 1:
        return Kind::goals;
    case 2:
        return Kind::subscriptions;
    default:
        return Kind::budgets;
    }
}

// The old view is hidden now but deleted later, so that a handler of its own still on the stack
// can finish.
void PlanningScreen::showSegment(int segment)
{
    if (m_view) {
        m_layout->removeWidget(m_view);
        m_view->hide();
        m_view->deleteLater();
    }
    m_kind = kindOf(segment);
    switch (m_kind) {
    case Kind::goals:
        m_view = new DesktopGoalsView;
        break;
    case Kind::subscriptions:
        m_view = new DesktopSubscriptionsView;
        break;
    case Kind::budgets:
        m_view = new DesktopBudgetsView;
        break;
    }
    m_layout->addWidget(m_view);
}

// The flag is raised before the coroutine starts, so a second trigger during a tour is dropped,
// not queued.
void PlanningScreen::startTours()
{
    if (m_toursRunning || !isVisible())
        return;
    m_toursRunning = true;
    startDetached(runTours());
}

QCoro::Task<void> PlanningScreen::runTours()
{
    // The screen can be destroyed while a tour is awaited, so the guard is checked before any
    // member is used again.
    QPointer<PlanningScreen> guard(this);
    // A copy, so that setTourPlayer or the end of the screen cannot pull the callable away in the
    // middle of a tour.
    const TourPlayer player = m_player;
    try {
        // A skip is recognised by the counter: 2 before and 3 after means the tour was skipped.
        const int skipsBefore = TutorialService::instance().skipCount();
        co_await player(this, QStringLiteral("planning"));
        if (!guard)
            co_return;
        auto& container = ProviderContainer::current();
        // A skipped planning tour does not start the section's tour at once: it
        // plays on a later arrival instead.
        const bool skipped = TutorialService::instance().skipCount() != skipsBefore;
        // The user may also have left the tab meanwhile. The flag is lowered before leaving, or no
        // later arrival could start a tour.
        if (skipped || !isVisible() || container.read(selectedBottomNavIndexProvider) != kPlanningSlot) {
            m_toursRunning = false;
            co_return;
        }
        // Read only now: a segment chosen during the planning tour gets its own tour.
        co_await player(this, sectionTourId(container.read(planningSegmentProvider)));
    } catch (...) {
        // A failed tour must free the flag too; the exception then goes on to whoever started the
        // task.
        if (guard)
            guard->m_toursRunning = false;
        throw;
    }
    if (guard)
        m_toursRunning = false;
}
