#include "app/router/router_notification_navigation.h"

#include "core/platform/crash_hooks.h"
#include "core/services/firebase_messaging_service.h"
#include "ui/navigation/planning_segment_provider.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"
#include "ui/navigation/forget_push.h"

#include <QUrl>

namespace {
std::shared_ptr<Router> router()
{
    return ProviderContainer::current().read(routerProvider);
}

} // namespace

QString RouterNotificationNavigation::currentPath() const
{
    return QUrl(router()->location()).path();
}

void RouterNotificationNavigation::go(const QString& path)
{
    router()->go(path);
}

void RouterNotificationNavigation::push(const QString& path)
{
    forgetPush(router()->push(path));
}

void RouterNotificationNavigation::selectTab(int tab)
{
    ProviderContainer& container = ProviderContainer::current();
    if (tab == FirebaseMessagingService::kPlanningTab)
        container.notifier(planningSegmentProvider)->set(0);
    container.notifier(selectedBottomNavIndexProvider)->set(tab);
}

std::shared_ptr<void> RouterNotificationNavigation::watchLocation(std::function<void()> changed)
{
    const std::shared_ptr<Router> watched = router();
    auto* connection = new QMetaObject::Connection(
        QObject::connect(watched.get(), &Router::changed, watched.get(), std::move(changed)));
    return std::shared_ptr<void>(connection, [watched](void* c) {
        auto* held = static_cast<QMetaObject::Connection*>(c);
        QObject::disconnect(*held);
        delete held;
    });
}
