#pragma once
// Location through Qt Positioning's default source (GeoClue on Linux). The
// desktop has no per-application permission prompt of its own: the location
// agent of the session decides, so the permission reads as granted and a
// refusal shows as a failed fix.
#include "core/platform/location_services.h"

class QtLocationServices : public LocationServices {
  public:
    QCoro::Task<bool> isServiceEnabled() override;
    QCoro::Task<LocationPermission> checkPermission() override;
    QCoro::Task<LocationPermission> requestPermission() override;
    QCoro::Task<GeoPosition> currentPosition(std::chrono::milliseconds timeout) override;
    QCoro::Task<std::optional<GeoPosition>> lastKnownPosition() override;
};
