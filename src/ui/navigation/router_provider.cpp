#include "ui/navigation/router_provider.h"

#include "ui/navigation/route_table.h"

const Provider<std::shared_ptr<Router>> routerProvider([](Ref& ref) {
    auto router = std::make_shared<Router>(appRoutes());
    // Pushes still waited for hold the router: they are woken so that it goes with the container.
    ref.onDispose([held = std::weak_ptr<Router>(router)] {
        if (const std::shared_ptr<Router> router = held.lock())
            router->releaseWaiters();
    });
    return router;
});

QCoro::Task<QVariant> pushRoute(const QString& location, const QVariant& extra)
{
    return ProviderContainer::current().read(routerProvider)->push(location, extra);
}

QCoro::Task<QVariant> pushRoutePage(const QString& routeName, PageBuilder builder)
{
    return ProviderContainer::current().read(routerProvider)->pushPage(routeName, std::move(builder));
}
