#pragma once
// The device's position for the place screens, through the platform's
// location layer with its permission flow, and the last position found in
// this run (the map's starting point when no fix comes).
#include "features/places/models/location_result.h"

#include <QCoro/QCoroTask>
#include <chrono>

class PlaceLocation {
  public:
    static constexpr std::chrono::seconds kFixTimeLimit{10};

    // Never fails: every problem is one of the three issues. Services off (or
    // no location layer at all) gives serviceOff without asking for
    // permission; a permission that may still be asked for is asked once; a
    // fix that fails falls back to the last known one. A position found is
    // kept as the last position.
    static QCoro::Task<LocationResult> current();

    // The position of the newest successful current(), for the whole run.
    static std::optional<GeoPosition> lastPosition();
};
