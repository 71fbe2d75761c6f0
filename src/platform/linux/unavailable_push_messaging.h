#pragma once
// No push delivery on this platform: every call answers at once, and no push
// or token ever comes.
#include "core/platform/push_messaging.h"

class UnavailablePushMessaging : public PushMessaging {
public:
    bool isAvailable() const override { return false; }
    QCoro::Task<PushPermission> permissionStatus() override { co_return PushPermission::denied; }
    QCoro::Task<bool> requestPermission() override { co_return false; }
    QCoro::Task<QString> apnsToken() override { co_return QString(); }
    QCoro::Task<QString> token() override { co_return QString(); }
    QCoro::Task<void> deleteToken() override { co_return; }
    QCoro::Task<std::optional<PushMessage>> initialMessage() override { co_return std::nullopt; }
};
