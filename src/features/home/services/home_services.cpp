#include "features/home/services/home_services.h"

void HomeServices::showWalletCreatedNotification(const QString&, const QString&, const QString&) {}

void HomeServices::showWalletDeletedNotification(const QString&, const QString&) {}

void HomeServices::invalidateUnreadCount() {}

void HomeServices::showTransactionSuccessNotification(const QString&, const QString&) {}

void HomeServices::showTransactionErrorNotification(const QString&, const QString&) {}

const Provider<std::shared_ptr<HomeServices>> homeServicesProvider([](Ref&) {
    return std::make_shared<HomeServices>();
});
