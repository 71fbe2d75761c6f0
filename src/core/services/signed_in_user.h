#pragma once
// Whether the stored session still belongs to `userId` (none: no one is signed
// in). The end-of-session resets run before the session is wiped, so a watched
// state rebuilt by them may still send a request with the old token; its
// answer is applied only when this holds once it has arrived.
#include "core/services/auth_storage_service.h"

#include <QCoro/QCoroTask>
#include <optional>

inline QCoro::Task<bool> isSignedInAs(std::optional<qint64> userId)
{
    const std::optional<qint64> stored = co_await AuthStorageService().getUserId();
    co_return stored == userId;
}
