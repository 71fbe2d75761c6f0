#pragma once
// Push messaging layer. On Linux push delivery is unavailable: every call
// answers at once, and no token exists.
#include <QCoro/QCoroTask>
#include <QString>

class PushMessaging {
public:
    virtual ~PushMessaging() = default;
    virtual bool isAvailable() const = 0;
    virtual QCoro::Task<bool> requestPermission() = 0;
    // Empty when push is unavailable.
    virtual QCoro::Task<QString> token() = 0;
    virtual QCoro::Task<void> deleteToken() = 0;
};
