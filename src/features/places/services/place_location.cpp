/*
 * Finds the device's position in a chain of awaited steps that ends early at the first obstacle:
 * service check, permission, fresh fix, last known fix. A success also lands in one process-wide
 * slot, which lastPosition() reads without waiting.
 */
#include "features/places/services/place_location.h"

#include "core/platform/location_services.h"
#include "core/platform/platform_registry.h"

namespace {
std::optional<GeoPosition>& lastPositionSlot()
{
    static std::optional<GeoPosition> position;
    return position;
}

bool refused(LocationPermission permission)
{
    return permission == LocationPermission::denied || permission == LocationPermission::deniedForever;
}
} // namespace

std::optional<GeoPosition> PlaceLocation::lastPosition()
{
    return lastPositionSlot();
}

QCoro::Task<LocationResult> PlaceLocation::current()
{
    // The coroutine's own shared pointer keeps the location layer alive across the awaits below.
    const std::shared_ptr<LocationServices> services = Platform::current().location;
    if (!services)
        co_return LocationResult::serviceOff;

    std::optional<GeoPosition> position;
    bool fixFailed = false;
    try {
        const bool enabled = co_await services->isServiceEnabled();
        if (!enabled)
            co_return LocationResult::serviceOff;
        LocationPermission permission = co_await services->checkPermission();
        // deniedForever skips the request and goes straight to the refusal below.
        if (permission == LocationPermission::denied)
            permission = co_await services->requestPermission();
        if (refused(permission))
            co_return LocationResult::denied;
        try {
            position = co_await services->currentPosition(kFixTimeLimit);
        } catch (...) {
            fixFailed = true;
        }
        // Outside the handler: a coroutine cannot wait inside one.
        if (fixFailed)
            position = co_await services->lastKnownPosition();
    } catch (...) {
        // This also catches a failure of the last-known lookup.
        co_return LocationResult::unavailable;
    }
    if (!position)
        co_return LocationResult::unavailable;
    // Written on success alone, so a later failed call leaves the older position in place.
    lastPositionSlot() = position;
    co_return LocationResult::at(*position);
}
