/*
 * Converts between geographic positions, pixels of a square world map whose side doubles with each
 * zoom level, and tiles of that map. worldPixel and position are inverses within the map's limits,
 * with y growing southwards. tilesCovering may return tiles outside the map, which wrapColumn and
 * hasRow then sort out.
 */
#include "core/utils/web_mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace WebMercator {

double worldSize(int zoom)
{
    return kTileSize * std::ldexp(1.0, zoom);
}

QPointF worldPixel(const GeoPosition& position, int zoom)
{
    const double size = worldSize(zoom);
    // Clamped before the tangent, which grows without bound towards the poles.
    const double lat = std::clamp(position.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180.0;
    const double x = (std::clamp(position.longitude, -180.0, 180.0) + 180.0) / 360.0 * size;
    // The equator gives asinh(0) = 0 and so y = size / 2.
    const double y = (1.0 - std::asinh(std::tan(lat)) / std::numbers::pi) / 2.0 * size;
    return {x, std::clamp(y, 0.0, size)};
}

GeoPosition position(const QPointF& worldPixel, int zoom)
{
    const double size = worldSize(zoom);
    // fmod keeps the sign, hence the second round: x = -10 becomes size - 10.
    const double x = std::fmod(std::fmod(worldPixel.x(), size) + size, size);
    const double y = std::clamp(worldPixel.y(), 0.0, size);
    const double longitude = x / size * 360.0 - 180.0;
    const double latitude =
        std::atan(std::sinh(std::numbers::pi * (1.0 - 2.0 * y / size))) * 180.0 / std::numbers::pi;
    return {latitude, longitude};
}

QPoint tileOf(const GeoPosition& position, int zoom)
{
    const QPointF pixel = worldPixel(position, zoom);
    // Longitude 180 falls on x = size, one tile past the end, so the index is capped.
    const int last = (1 << zoom) - 1;
    return {std::min(int(std::floor(pixel.x() / kTileSize)), last),
            std::min(int(std::floor(pixel.y() / kTileSize)), last)};
}

QRect tilesCovering(const QPointF& centre, const QSizeF& size)
{
    const QPointF topLeft = centre - QPointF(size.width() / 2.0, size.height() / 2.0);
    const int left = int(std::floor(topLeft.x() / kTileSize));
    const int top = int(std::floor(topLeft.y() / kTileSize));
    // The far edge itself belongs to the next tile only when something of it shows.
    const int right = int(std::ceil((topLeft.x() + size.width()) / kTileSize)) - 1;
    const int bottom = int(std::ceil((topLeft.y() + size.height()) / kTileSize)) - 1;
    // Both corners are inclusive; the maximum keeps at least one tile when the size is zero.
    return QRect(QPoint(left, top), QPoint(std::max(left, right), std::max(top, bottom)));
}

int wrapColumn(int x, int zoom)
{
    const int count = 1 << zoom;
    // At zoom 2, column -1 becomes (-1 + 4) % 4 = 3.
    return ((x % count) + count) % count;
}

bool hasRow(int y, int zoom)
{
    // Rows do not wrap: nothing lies beyond the top and bottom edges.
    return y >= 0 && y < (1 << zoom);
}

} // namespace WebMercator
