/*
 * Keeps one process-wide registry, created on first use; installing replaces its contents in
 * place.
 */
#include "core/platform/platform_registry.h"

namespace {
PlatformRegistry& installed()
{
    static PlatformRegistry registry;
    return registry;
}
} // namespace

const PlatformRegistry& Platform::current()
{
    return installed();
}

void Platform::install(PlatformRegistry registry)
{
    installed() = std::move(registry);
}
