#pragma once
// The application's one router, built on first read and kept for the life of the container.
#include "core/providers/provider_container.h"
#include "ui/navigation/router.h"

extern const Provider<std::shared_ptr<Router>> routerProvider;
