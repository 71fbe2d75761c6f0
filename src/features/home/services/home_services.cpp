/*
 * Forwards home's notices to the notification singleton and its unread-count reset to a provider.
 * The methods are virtual and keep no state, so a provider override can replace them all.
 */
#include "features/home/services/home_services.h"

#include "core/services/in_app_notification_refresh.h"
#include "core/services/notification_service.h"

void HomeServices::showWalletCreatedNotification(const QString& body, const QString& title,
                                                 const QString& walletName)
{
    // Here the title goes first, although this method takes the body first. Both are QString, so
    // the compiler would not catch a swap.
    NotificationService::instance()->showWalletCreatedNotification(title, body, walletName);
}

void HomeServices::showWalletDeletedNotification(const QString& body, const QString& title)
{
    NotificationService::instance()->showWalletDeletedNotification(title, body);
}

void HomeServices::invalidateUnreadCount()
{
    ProviderContainer::current().read(inAppNotificationRefreshProvider)->invalidateUnreadCount();
}

void HomeServices::showTransactionSuccessNotification(const QString& body, const QString& title)
{
    // Body first, unlike the wallet notices.
    NotificationService::instance()->showTransactionSuccessNotification(body, title);
}

void HomeServices::showTransactionErrorNotification(const QString& body, const QString& title)
{
    NotificationService::instance()->showTransactionErrorNotification(body, title);
}

const Provider<std::shared_ptr<HomeServices>> homeServicesProvider([](Ref&) {
    return std::make_shared<HomeServices>();
});
