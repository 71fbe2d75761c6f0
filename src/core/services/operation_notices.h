#pragma once
// What the screens need of the device's operation notices: a system
// notification with a title and a body for the outcome of a transaction
// change. The process's operation notices serve unless a test installs another.
#include <QString>
#include <memory>

class OperationNotices {
  public:
    virtual ~OperationNotices() = default;

    // Neither fails; neither is waited for.
    virtual void showTransactionSuccessNotification(const QString& body, const QString& title) = 0;
    virtual void showTransactionErrorNotification(const QString& body, const QString& title) = 0;

    // The installed service, or the process's operation notices.
    static std::shared_ptr<OperationNotices> current();
    // Null restores the process's operation notices.
    static void install(std::shared_ptr<OperationNotices> notices);
};
