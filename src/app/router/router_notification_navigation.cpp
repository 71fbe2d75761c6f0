#include "app/router/router_notification_navigation.h"

#include "core/platform/crash_hooks.h"
#include "core/services/firebase_messaging_service.h"
#include "ui/navigation/planning_segment_provider.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"

#include <QUrl>

namespace {
std::shared_ptr<Router> router()
{
    return ProviderContainer::current().read(routerProvider);
}

// Pushed pages are not waited for. The wait holds the push alone, never the
// router: a router and the push waiting on it would keep each other alive.
QCoro::Task<void> forget(QCoro::Task<QVariant> pushed)
{
    co_await std::move(pushed);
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
    startDetached(forget(router()->push(path)));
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
