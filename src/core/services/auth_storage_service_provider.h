#pragma once
// The session store for the screens that read it from the container.
#include "core/providers/provider_container.h"
#include "core/services/auth_storage_service.h"

#include <memory>

extern const Provider<std::shared_ptr<AuthStorageService>> authStorageServiceProvider;
