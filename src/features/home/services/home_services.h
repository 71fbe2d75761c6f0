#pragma once
// What the home asks of the notifications subsystem: the system notices of a
// wallet created or deleted elsewhere and of a transaction deleted from home,
// and a fresh count of unread notifications. Tests may override the provider
// to record the calls.
#include "core/providers/provider_container.h"

#include <QString>
#include <memory>

class HomeServices {
  public:
    virtual ~HomeServices() = default;

    // `body` may hold "{walletName}", replaced by `walletName`.
    virtual void showWalletCreatedNotification(const QString& body, const QString& title,
                                               const QString& walletName);
    virtual void showWalletDeletedNotification(const QString& body, const QString& title);
    // The unread notification count is counted again on its next read.
    virtual void invalidateUnreadCount();
    // The outcome of a delete started on home, as a system notice.
    virtual void showTransactionSuccessNotification(const QString& body, const QString& title);
    virtual void showTransactionErrorNotification(const QString& body, const QString& title);
};

extern const Provider<std::shared_ptr<HomeServices>> homeServicesProvider;
