#pragma once
// The system's location services: whether they are on, the application's
// permission, and the device's position. Callers decide the flow; the layer
// only answers.
#include <QCoro/QCoroTask>
#include <chrono>
#include <optional>

struct GeoPosition {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const GeoPosition&) const = default;
};

enum class LocationPermission {
    denied,        // not granted; the system may still ask the user
    deniedForever, // not granted, and the system will not ask again
    whileInUse,
    always,
    unableToDetermine,
};

class LocationServices {
  public:
    virtual ~LocationServices() = default;
    virtual QCoro::Task<bool> isServiceEnabled() = 0;
    virtual QCoro::Task<LocationPermission> checkPermission() = 0;
    // Asks the user once; the answer is the permission now held.
    virtual QCoro::Task<LocationPermission> requestPermission() = 0;
    // A fresh fix with high accuracy; throws when none comes within `timeout`.
    virtual QCoro::Task<GeoPosition> currentPosition(std::chrono::milliseconds timeout) = 0;
    // The last position the system knows, if any; may throw.
    virtual QCoro::Task<std::optional<GeoPosition>> lastKnownPosition() = 0;
};
