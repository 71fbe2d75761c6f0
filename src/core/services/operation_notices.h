#pragma once
// What the screens need of the device's operation notices: a system
// notification with a title and a body for the outcome of a transaction
// change. The local notification service installs the real one at start-up;
// until then the notices go nowhere, so screens that stay open also show a
// failure themselves.
#include <QString>
#include <memory>

class OperationNotices {
  public:
    virtual ~OperationNotices() = default;

    // Neither fails; neither is waited for.
    virtual void showTransactionSuccessNotification(const QString& body, const QString& title) = 0;
    virtual void showTransactionErrorNotification(const QString& body, const QString& title) = 0;

    // The installed service, or one that shows nothing.
    static std::shared_ptr<OperationNotices> current();
    // Null restores the one that shows nothing.
    static void install(std::shared_ptr<OperationNotices> notices);
};
