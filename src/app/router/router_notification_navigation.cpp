/*
 * Connects notification taps to the application's router and tab state. No router or container is
 * kept between calls: each method looks them up in the current container, which therefore has to
 * be set before the first call. The watch on the location is the exception, since its handle holds
 * on to the router it was made with.
 */
#include "app/router/router_notification_navigation.h"

#include "core/platform/crash_hooks.h"
#include "core/services/firebase_messaging_service.h"
#include "ui/navigation/forget_push.h"
#include "ui/navigation/leave_question.h"
#include "ui/navigation/planning_segment_provider.h"
#include "ui/navigation/router_provider.h"
#include "ui/navigation/selected_bottom_nav_index_provider.h"

#include <QUrl>
#include <QWidget>

namespace {
std::shared_ptr<Router> router()
{
    return ProviderContainer::current().read(routerProvider);
}

} // namespace

QString RouterNotificationNavigation::currentPath() const
{
    // The location may carry a query, and only the path is compared by callers: "/a?b=1" gives
    // "/a".
    return QUrl(router()->location()).path();
}

// With no page on the stack, or when the top page's widget is gone, nobody can be asked and the
// answer is true.
QCoro::Task<bool> RouterNotificationNavigation::mayLeave()
{
    // The question shows in the window of the page on top.
    const QList<Router::Page>& pages = router()->pages();
    QWidget* top = pages.isEmpty() ? nullptr : pages.last().widget.data();
    co_return top ? co_await LeaveQuestion::mayLeave(top) : true;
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
    // The segment is reset before the tab changes, so listeners of the tab index already find
    // segment 0.
    if (tab == FirebaseMessagingService::kPlanningTab)
        container.notifier(planningSegmentProvider)->set(0);
    container.notifier(selectedBottomNavIndexProvider)->set(tab);
}

// The caller owns the watch through the returned handle: releasing its last copy disconnects
// `changed`.
std::shared_ptr<void> RouterNotificationNavigation::watchLocation(std::function<void()> changed)
{
    const std::shared_ptr<Router> watched = router();
    auto* connection = new QMetaObject::Connection(
        QObject::connect(watched.get(), &Router::changed, watched.get(), std::move(changed)));
    // The deleter captures the router, which keeps the connection's sender alive until the
    // disconnect has run.
    return std::shared_ptr<void>(connection, [watched](void* c) {
        auto* held = static_cast<QMetaObject::Connection*>(c);
        QObject::disconnect(*held);
        delete held;
    });
}
