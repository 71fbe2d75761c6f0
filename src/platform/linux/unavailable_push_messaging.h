#pragma once
// No push delivery on this platform: every call answers at once.
#include "core/platform/push_messaging.h"

class UnavailablePushMessaging : public PushMessaging {
public:
    bool isAvailable() const override { return false; }
    QCoro::Task<bool> requestPermission() override { co_return false; }
    QCoro::Task<QString> token() override { co_return QString(); }
    QCoro::Task<void> deleteToken() override { co_return; }
};
