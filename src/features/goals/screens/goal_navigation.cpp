/*
 * Both functions hand a push to forgetPush and return at once; the goal's page is built by a
 * lambda holding the id by value, independent of the caller.
 */
#include "features/goals/screens/goal_navigation.h"

#include "features/goals/screens/goal_detail_screen.h"
#include "ui/navigation/forget_push.h"
#include "ui/navigation/router_provider.h"

void pushGoalDetailPage(qint64 goalId, const QString& routeName)
{
    PageBuilder builder = [goalId](const RouteMatch&, Router&) -> QWidget* {
        return new GoalDetailScreen(goalId);
    };
    forgetPush(pushRoutePage(routeName, std::move(builder)));
}

void pushGoalLocation(const QString& location, const QVariant& extra)
{
    forgetPush(pushRoute(location, extra));
}
