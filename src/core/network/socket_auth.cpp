#include "core/network/socket_auth.h"

#include "core/platform/crash_hooks.h"
#include "core/services/auth_storage_service.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
QCoro::Task<void> answer(std::function<void(const QJsonObject&)> callback)
{
    QJsonObject payload;
    try {
        const std::optional<QString> token = co_await AuthStorageService().getAccessToken();
        if (token && !token->isEmpty())
            payload.insert(QStringLiteral("token"), *token);
    } catch (...) {
    }
    callback(payload);
}
} // namespace

void socketAuth(std::function<void(const QJsonObject&)> callback)
{
    // Deferred so that the caller never sees its callback run inside this call,
    // even when the store answers at once.
    QTimer::singleShot(0, QCoreApplication::instance(), [callback = std::move(callback)]() mutable {
        startDetached(answer(std::move(callback)));
    });
}
