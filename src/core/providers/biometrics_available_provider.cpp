/*
 * Asks the lock service through a future provider; the synchronous helper reads its present state,
 * so loading and failure both count as unavailable.
 */
#include "core/providers/biometrics_available_provider.h"

#include "core/services/app_lock_service.h"

const FutureProvider<bool> biometricsAvailableProvider([](Ref&) {
    return AppLockService::instance().isBiometricAvailable();
});

bool biometricsKnownAvailable()
{
    const auto state = ProviderContainer::current().read(biometricsAvailableProvider);
    return state.hasValue() && state.value();
}
