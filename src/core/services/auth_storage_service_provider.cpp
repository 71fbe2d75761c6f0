/*
 * Provides a default-constructed session store, thus one over the platform's secure storage.
 */
#include "core/services/auth_storage_service_provider.h"

const Provider<std::shared_ptr<AuthStorageService>> authStorageServiceProvider([](Ref&) {
    return std::make_shared<AuthStorageService>();
});
