/*
 * Turns the outcomes of wallet, transaction, budget and template operations into desktop
 * notifications. Each public show method picks a fixed identifier, a channel and an importance,
 * then passes its texts to the private show(), which initializes the service if needed and hands
 * the request to the desktop facility. Callers therefore need not call initialize() first.
 */
#include "core/services/notification_service.h"

#include "core/services/local_notification_service.h"

namespace {
const QString kWalletChannel = QStringLiteral("wallet_channel");
const QString kTransactionChannel = QStringLiteral("transaction_channel");
const QString kBudgetChannel = QStringLiteral("budget_channel");
const QString kTemplateChannel = QStringLiteral("template_channel");
} // namespace

std::shared_ptr<NotificationService> NotificationService::instance()
{
    static const std::shared_ptr<NotificationService> service = std::make_shared<NotificationService>();
    return service;
}

void NotificationService::initialize()
{
    // The flag is set whatever facility() returned; show() asks for the facility again each time,
    // so a null result here is not remembered.
    if (m_initialized)
        return;
    LocalNotificationService::facility();
    m_initialized = true;
}

QString NotificationService::keyOf(int id)
{
    // For example, kBudgetError (6) gives "notice:6".
    return QStringLiteral("notice:%1").arg(id);
}

void NotificationService::showWalletCreatedNotification(const QString& title, const QString& body,
                                                        const QString& walletName)
{
    // QString::replace() edits in place, so it works on a copy of the const `body`: "{walletName}
    // added" with "Cash" becomes "Cash added".
    QString text = body;
    show(kWalletCreated, kWalletChannel, true, title,
         text.replace(QStringLiteral("{walletName}"), walletName));
}

void NotificationService::showWalletDeletedNotification(const QString& title, const QString& body)
{
    // The one notice sent without high importance.
    show(kWalletDeleted, kWalletChannel, false, title, body);
}

void NotificationService::showTransactionSuccessNotification(const QString& body, const QString& title)
{
    // Callers pass the body first, while show() takes the title first; both are QString, so the
    // compiler would not catch a swap.
    show(kTransactionSuccess, kTransactionChannel, true, title, body);
}

void NotificationService::showTransactionErrorNotification(const QString& body, const QString& title)
{
    show(kTransactionError, kTransactionChannel, true, title, body);
}

void NotificationService::showBudgetSuccessNotification(const QString& body, const QString& title)
{
    show(kBudgetSuccess, kBudgetChannel, true, title, body);
}

void NotificationService::showBudgetErrorNotification(const QString& body, const QString& title)
{
    show(kBudgetError, kBudgetChannel, true, title, body);
}

void NotificationService::showTemplateSuccessNotification(const QString& message, const QString& title)
{
    show(kTemplateSuccess, kTemplateChannel, true, title, message);
}

void NotificationService::showTemplateErrorNotification(const QString& message, const QString& title)
{
    show(kTemplateError, kTemplateChannel, true, title, message);
}

void NotificationService::show(int id, const QString& channel, bool high, const QString& title,
                               const QString& body)
{
    initialize();
    // Without a facility the notice is dropped silently and the caller learns nothing.
    if (DesktopNotifications* notifications = LocalNotificationService::facility())
        notifications->show({.key = keyOf(id),
                             .title = title,
                             .body = body,
                             .channel = channel,
                             .payload = QString(),
                             .highImportance = high});
}
