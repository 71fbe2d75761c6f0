#pragma once
// Web-Mercator arithmetic of the map views: where a latitude and longitude fall
// in the square world of 256-pixel tiles at a zoom level, and back.
#include "core/platform/location_services.h"

#include <QPointF>
#include <QRect>
#include <QSizeF>

namespace WebMercator {
constexpr int kTileSize = 256;
// The latitude at which the square world ends.
constexpr double kMaxLatitude = 85.05112878;

// The width (and height) of the world in pixels at `zoom`.
double worldSize(int zoom);
// Latitudes are clamped to the square world, longitudes to [-180, 180].
QPointF worldPixel(const GeoPosition& position, int zoom);
// The inverse of worldPixel; x wraps around the world, y is clamped to it.
GeoPosition position(const QPointF& worldPixel, int zoom);
// The tile that holds the position.
QPoint tileOf(const GeoPosition& position, int zoom);
// The tiles (inclusive) that a viewport of `size` centred on `centre` (world pixels) touches.
QRect tilesCovering(const QPointF& centre, const QSizeF& size);
// A column outside the world brought back into it (the world repeats east and west).
int wrapColumn(int x, int zoom);
// A row outside the world does not exist.
bool hasRow(int y, int zoom);
} // namespace WebMercator
