/*
 * Pushes a page for one subscription on the router without making the caller wait.
 */
#include "features/planning/screens/planning_navigation.h"

#include "app/router/placeholder_page.h"
#include "app/router/router.h"
#include "app/router/router_provider.h"
#include "core/platform/crash_hooks.h"

namespace {
// Drops the page's result, and owns the task until the page is done.
QCoro::Task<void> awaitPage(QCoro::Task<QVariant> page)
{
    co_await std::move(page);
}
} // namespace

void pushSubscriptionDetailPage(const QString& key)
{
    const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider);
    // Copies the key, since the builder may run after the caller's string is gone.
    PageBuilder builder = [key](const RouteMatch&, Router&) -> QWidget* {
        return new PlaceholderPage(QStringLiteral("SubscriptionDetailScreen ") + key, QStringLiteral("home"));
    };
    QCoro::Task<QVariant> page = router->pushPage(QStringLiteral("settings-page"), std::move(builder));
    startDetached(awaitPage(std::move(page)));
}
