#include "app/router/main_navigation_services.h"

QCoro::Task<void> MainNavigationServices::requestPermissionIfNeeded()
{
    co_return;
}

void MainNavigationServices::setZelkTabVisible(bool) {}

QCoro::Task<void> MainNavigationServices::loadUnreadCount()
{
    co_return;
}

void MainNavigationServices::listenToUnreadCountUpdates() {}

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
