#pragma once
// The operation notices: system notifications that confirm or report the
// outcome of an operation at once. Each kind has a fixed identifier, so a newer
// notice of one kind replaces the older one; notices carry no payload, and a
// tap only refreshes the notification counts. Callers choose the texts.
#include "core/platform/desktop_notifications.h"
#include "core/services/operation_notices.h"

#include <memory>

class NotificationService : public OperationNotices {
  public:
    enum NoticeId {
        kWalletCreated = 0,
        kWalletDeleted = 2,
        kTransactionSuccess = 3,
        kTransactionError = 4,
        kBudgetSuccess = 5,
        kBudgetError = 6,
        kTemplateSuccess = 7,
        kTemplateError = 8,
    };

    static std::shared_ptr<NotificationService> instance();

    // Reaches the process's notification facility; repeated calls do nothing.
    void initialize();

    // Every "{walletName}" of `body` becomes `walletName`.
    void showWalletCreatedNotification(const QString& title, const QString& body, const QString& walletName);
    void showWalletDeletedNotification(const QString& title, const QString& body);
    void showTransactionSuccessNotification(const QString& body, const QString& title) override;
    void showTransactionErrorNotification(const QString& body, const QString& title) override;
    void showBudgetSuccessNotification(const QString& body, const QString& title);
    void showBudgetErrorNotification(const QString& body, const QString& title);
    void showTemplateSuccessNotification(const QString& message, const QString& title);
    void showTemplateErrorNotification(const QString& message, const QString& title);

    // The key under which the facility shows notice `id`.
    static QString keyOf(int id);

  private:
    void show(int id, const QString& channel, bool high, const QString& title, const QString& body);

    bool m_initialized = false;
};
