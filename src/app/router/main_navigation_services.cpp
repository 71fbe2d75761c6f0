#include "app/router/main_navigation_services.h"

#include "features/ask_zelk/providers/unread_zelk_messages_notifier.h"

QCoro::Task<void> MainNavigationServices::requestPermissionIfNeeded()
{
    co_return;
}

void MainNavigationServices::setZelkTabVisible(bool visible)
{
    ProviderContainer::current().notifier(unreadZelkMessagesProvider)->setZelkTabVisible(visible);
}

QCoro::Task<void> MainNavigationServices::loadUnreadCount()
{
    return ProviderContainer::current().notifier(unreadZelkMessagesProvider)->loadUnreadCount();
}

void MainNavigationServices::listenToUnreadCountUpdates()
{
    ProviderContainer::current().notifier(unreadZelkMessagesProvider)->listenToUnreadCountUpdates();
}

QCoro::Task<bool> MainNavigationServices::ensureBudgetConnection()
{
    co_return false;
}

bool MainNavigationServices::hasTour(const QString&)
{
    return false;
}

QCoro::Task<void> MainNavigationServices::maybeShowTour(QWidget*, const QString&)
{
    co_return;
}

const Provider<std::shared_ptr<MainNavigationServices>> mainNavigationServicesProvider([](Ref&) {
    return std::make_shared<MainNavigationServices>();
});
