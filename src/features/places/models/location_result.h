#pragma once
// The outcome of asking for the device's position: a position, or why there
// is none.
#include "core/platform/location_services.h"

#include <optional>

enum class LocationIssue {
    serviceOff,  // the system's location services are off
    denied,      // the application may not use the location
    unavailable, // no position could be obtained
};

class LocationResult {
  public:
    static LocationResult at(GeoPosition position) { return LocationResult(position, std::nullopt); }
    static LocationResult failed(LocationIssue issue) { return LocationResult(std::nullopt, issue); }

    const std::optional<GeoPosition>& position() const { return m_position; }
    const std::optional<LocationIssue>& issue() const { return m_issue; }

    static const LocationResult serviceOff;
    static const LocationResult denied;
    static const LocationResult unavailable;

  private:
    LocationResult(std::optional<GeoPosition> position, std::optional<LocationIssue> issue)
        : m_position(position), m_issue(issue)
    {
    }
    std::optional<GeoPosition> m_position;
    std::optional<LocationIssue> m_issue;
};
