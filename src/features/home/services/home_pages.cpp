#include "features/home/services/home_pages.h"

#include "app/router/placeholder_page.h"
#include "app/router/router.h"
#include "app/router/router_provider.h"
#include "core/widgets/zelk_sheet.h"

QCoro::Task<bool> HomePages::editTransaction(QWidget*, Transaction transaction)
{
    const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider);
    const qint64 id = transaction.id;
    const QVariant result = co_await router->pushPage(
        QStringLiteral("edit-transaction"), [id](const RouteMatch&, Router&) -> QWidget* {
            return new PlaceholderPage(QStringLiteral("EditTransactionScreen"),
                                       QStringLiteral("edit-transaction"), {QStringLiteral("id=%1").arg(id)});
        });
    co_return result.typeId() == QMetaType::Bool&& result.toBool();
}

QCoro::Task<std::optional<Wallet>> HomePages::addWallet(QWidget* context)
{
    std::function<QWidget*()> builder = [] {
        return new PlaceholderPage(QStringLiteral("AddWalletScreen"), QStringLiteral("add-wallet"));
    };
    co_await showZelkSheet<QVariant>(std::move(builder), context, {.maxWidth = 620, .maxHeight = 9999});
    co_return std::nullopt;
}

QCoro::Task<std::optional<Goal>> HomePages::reserveForGoal(QWidget* context, Goal goal)
{
    const qint64 id = goal.id;
    std::function<QWidget*()> builder = [id] {
        return new PlaceholderPage(QStringLiteral("GoalAllocationSheet"), QStringLiteral("goal-allocation"),
                                   {QStringLiteral("goal=%1").arg(id), QStringLiteral("reserve")});
    };
    co_await showZelkSheet<QVariant>(std::move(builder), context);
    co_return std::nullopt;
}

QWidget* HomePages::appLockPromoBanner()
{
    return nullptr;
}

QWidget* HomePages::goalsStrip(bool)
{
    return nullptr;
}

QWidget* HomePages::subscriptionsStrip(bool)
{
    return nullptr;
}

const Provider<std::shared_ptr<HomePages>> homePagesProvider([](Ref&) {
    return std::make_shared<HomePages>();
});
