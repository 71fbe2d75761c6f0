/*
 * Reads the lock state through the lock service and registers, during static initialisation, a
 * session reset that looks up the current container only when it runs.
 */
#include "core/providers/app_lock_enabled_provider.h"

#include "core/services/app_lock_service.h"
#include "core/services/session_resets.h"

const FutureProvider<bool> appLockEnabledProvider([](Ref&) {
    return AppLockService::instance().isEnabled();
});

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    SessionResets::add(QStringLiteral("app lock"),
                       [] { ProviderContainer::current().invalidate(appLockEnabledProvider); });
    return true;
}();
} // namespace
