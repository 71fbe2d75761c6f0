#include "features/subscriptions/screens/subscription_navigation.h"

#include "core/platform/crash_hooks.h"
#include "features/subscriptions/screens/subscription_detail_screen.h"
#include "ui/navigation/router_provider.h"

namespace {
QCoro::Task<void> awaitPage(QCoro::Task<QVariant> page)
{
    co_await std::move(page);
}
} // namespace

void pushSubscriptionDetailPage(const QString& key, const QString& routeName)
{
    const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider);
    PageBuilder builder = [key](const RouteMatch&, Router&) -> QWidget* {
        return new SubscriptionDetailScreen(key);
    };
    QCoro::Task<QVariant> page = router->pushPage(routeName, std::move(builder));
    startDetached(awaitPage(std::move(page)));
}

void pushSubscriptionLocation(const QString& location, const QVariant& extra)
{
    const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider);
    QCoro::Task<QVariant> page = router->push(location, extra);
    startDetached(awaitPage(std::move(page)));
}
