/*
 * Hands both kinds of page to the router and drops the push's result. The builder keeps its own
 * copy of the key, since the caller's string may be gone when it runs.
 */
#include "features/subscriptions/screens/subscription_navigation.h"

#include "features/subscriptions/screens/subscription_detail_screen.h"
#include "ui/navigation/forget_push.h"
#include "ui/navigation/router_provider.h"

void pushSubscriptionDetailPage(const QString& key, const QString& routeName)
{
    PageBuilder builder = [key](const RouteMatch&, Router&) -> QWidget* {
        return new SubscriptionDetailScreen(key);
    };
    forgetPush(pushRoutePage(routeName, std::move(builder)));
}

void pushSubscriptionLocation(const QString& location, const QVariant& extra)
{
    forgetPush(pushRoute(location, extra));
}
